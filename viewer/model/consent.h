// consent.h - asking the reader before a document starts a program or reads a file outside its
// folders, and the documents the reader has allowed for good.
//
// A document may start programs (";shell()", ";pmshell()") and read other files (";show()",
// ";file()" and the index and contents targets). Before a program runs, and before a file
// outside the document's folders is read, dialog 730 names it and the reader answers Run,
// Always for this document, or Don't run (the default, and Esc). The document is the one in
// force (CurrentDocument()); its folders are its starting file's folder and the search path's
// folders, each with the folders below it, compared as real paths.
//
// Run lets one program start, or lets the document read outside its folders for the rest of
// the run (asked once). Always lets the document do both from then on, in this run and in
// later ones: its starting file's real path is kept in the configuration file TrustFile, one
// path a line, through the profile store. The bundled documents (the guide and the help files,
// named by start-up) are trusted without asking.
//
//   DocumentMayRun        asks, unless trusted, before the program line runs
//   DocumentMayRead       asks, unless trusted or inside the folders, before the file is read
//   InDocumentFolders     whether a file lies in the document's folders
//   DocumentFolderPaths   the real paths of the document's folders
//   PathInFolders         whether a file lies in given folders (any thread)
//   DocumentMayReadAnywhere whether the document may read outside its folders without asking
//   DocumentTrusted       whether the document may do both without asking
//   SetBundledDocuments   names the bundled documents (found on the search path)
//   ConsentDlgProc        the dialog procedure of template 730
//   RegisterConsentDialog registers template 730 (harmless to repeat)
#pragma once

#include <string>
#include <vector>

#include "platform/pm/pm.h"

inline constexpr ULONG ConsentDlgId = 730;     // the dialog template
inline constexpr ULONG ConsentWhatId = 731;    // static text: the program and its parameters
inline constexpr ULONG ConsentAlwaysId = 732;  // push button "Always for this document"
// Button 1 (DID_OK) is "Run", button 2 (DID_CANCEL) "Don't run".

inline constexpr const char *TrustFile = "trust";  // in the configuration folder

// TRUE when the program line pLine (a ;shell() or ;pmshell() parameter) may run: it names no
// program, the document is trusted, or the reader answers Run or Always now. FALSE for Don't
// run, a closed dialog and a null line.
BOOL DocumentMayRun(HWND hwnd, PCSZ pLine);

// TRUE when the document may read the file pPath: it lies in the document's folders, the
// document is trusted, the reader allowed reads outside them before in this run, or answers
// Run or Always now. FALSE for Don't run, a closed dialog and a null path.
BOOL DocumentMayRead(HWND hwnd, PCSZ pPath);

// TRUE when pPath lies in the document's folders (or below them), or cannot be resolved (there
// is nothing to read), or the document has no starting file yet.
BOOL InDocumentFolders(PCSZ pPath);

// The real paths of the document's folders: its starting file's folder, then the search path's
// folders; empty when the document has no starting file yet.
std::vector<std::string> DocumentFolderPaths(void);

// TRUE when pPath lies in one of Folders (real paths) or below it, or cannot be resolved.
// Touches no document, so a walk off the main thread may call it.
BOOL PathInFolders(PCSZ pPath, const std::vector<std::string> &Folders);

// TRUE when the document may read outside its folders without asking: it has no starting file
// yet, it is trusted, or the reader let it read there in this run.
BOOL DocumentMayReadAnywhere(void);

// TRUE when the document may start programs and read anywhere without asking: it is a bundled
// document, or Always was chosen for its starting file.
BOOL DocumentTrusted(void);

// The bare names of the bundled documents, looked for along the document's search path.
void SetBundledDocuments(const std::vector<std::string> &Names);

// The dialog procedure of template 730; its creation parameter points to what it shows.
MRESULT EXPENTRY ConsentDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

void RegisterConsentDialog(void);
