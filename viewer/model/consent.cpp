// consent.cpp - the reader's answer before a document starts a program or reads a file outside
// its folders, and the documents kept as allowed.
#include "viewer/model/consent.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/qvpath.h"
#include "listhndl/listhndl.h"
#include "platform/os/ospath.h"
#include "platform/prf/prf.h"
#include "viewer/model/document.h"

namespace {

constexpr ULONG IntroId = 733;     // static text: what the document asks for
constexpr ULONG DocumentId = 734;  // static text: the document's starting file

constexpr DLGITEMDEF ConsentItems[] = {
    {DLGC_STATIC, IntroId, "This document asks to run a program:", 8, 96, 344, 8, SS_TEXT, nullptr},
    {DLGC_STATIC, DocumentId, "", 8, 86, 344, 8, SS_TEXT, nullptr},
    {DLGC_STATIC, ConsentWhatId, "", 16, 28, 336, 54, SS_TEXT, nullptr},
    {DLGC_PUSHBUTTON, DID_OK, "Run", 8, 6, 60, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, ConsentAlwaysId, "Always for this document", 76, 6, 130, 14, WS_TABSTOP, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_CANCEL, "Don't run", 292, 6, 60, 14, WS_TABSTOP, nullptr},
};

constexpr DLGTEMPLATEDEF ConsentTemplate = {
    ConsentDlgId, "Quorvane/PM: Run a Program?", 0, 0, 360, 110, 0, ConsentItems,
    sizeof(ConsentItems) / sizeof(ConsentItems[0])};

constexpr PCSZ ReadCaption = "Quorvane/PM: Read a File?";
constexpr PCSZ ReadIntro = "This document asks to read a file outside its folders:";
constexpr PCSZ TrustApp = "Always for this document";  // the profile entry of the kept paths
constexpr PCSZ TrustKey = "documents";
constexpr size_t FoldChars = 60;  // characters a line: even the widest letters fit the text
constexpr size_t FoldLines = 5;   // lines shown at most, and one that counts the rest

// What the dialog shows.
struct Request {
  PCSZ pCaption;   // null: the template's
  PCSZ pIntro;     // null: the template's
  std::string Document;
  std::string What;
};

std::vector<std::string> &Bundled() {
  static std::vector<std::string> Names;
  return Names;
}

std::string RealPathOf(const std::string &Path) {
  PSZ p = Path.empty() ? nullptr : QvRealPath(Path.c_str());
  if (!p) return {};
  std::string Real(p);
  free(p);
  return Real;
}

// TRUE when Real lies in the folder Folder (a real path) or below it.
bool IsBelow(const std::string &Real, const std::string &Folder) {
  if (Folder.empty()) return false;
  const std::string Prefix = Folder.back() == '/' ? Folder : Folder + "/";
  return Real.compare(0, Prefix.size(), Prefix) == 0;
}

// The text as the reader is to see all of it: control characters as '?', folded into lines of
// FoldChars characters (a blank or a long run of them cannot push a part out of sight), at most
// FoldLines lines and a last one that counts what is not shown.
std::string Shown(PCSZ pText) {
  std::string Out;
  size_t Chars = 0, Lines = 1, Left = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(pText); *p; p++) {
    const bool Starts = (*p & 0xC0) != 0x80;  // not a UTF-8 continuation byte
    if (Starts && Chars == FoldChars) {
      if (Lines == FoldLines) {
        for (; *p; p++) Left += (*p & 0xC0) != 0x80;
        return Out + "\n... and " + std::to_string(Left) + " more characters";
      }
      Out += '\n';
      Lines++;
      Chars = 0;
    }
    Chars += Starts;
    Out += *p < 0x20 || *p == 0x7F ? '?' : static_cast<char>(*p);
  }
  return Out;
}

std::string TrustFilePath() {
  char Path[QvPathBufferSize] = "";
  return PrfLocateConfigFile(TrustFile, Path, sizeof(Path)) == 0 ? std::string(Path) : std::string();
}

// The kept paths, one a line, of the open trust profile.
std::string KeptPaths(HINI hini) {
  ULONG Size = 0;
  std::string Value;
  if (!PrfQueryProfileSize(hini, TrustApp, TrustKey, &Size) || Size == 0) return Value;
  Value.resize(Size);
  if (!PrfQueryProfileData(hini, TrustApp, TrustKey, Value.data(), &Size)) Size = 0;
  Value.resize(Size);
  return Value;
}

bool HoldsLine(const std::string &Lines, const std::string &Line) {
  return ("\n" + Lines).find("\n" + Line + "\n") != std::string::npos;
}

bool IsKept(const std::string &Real) {
  const std::string File = TrustFilePath();
  if (Real.empty() || File.empty()) return false;
  HINI hini = PrfOpenProfile(File.c_str());
  if (hini == NULLHINI) return false;  // missing folder, locked or damaged: nothing is trusted
  const bool Kept = HoldsLine(KeptPaths(hini), Real);
  PrfCloseProfile(hini);
  return Kept;
}

// Keeps Real among the allowed documents; a path that cannot be kept (a line end in it, no
// configuration folder) is allowed for this run only.
void Keep(const std::string &Real) {
  const std::string File = TrustFilePath();
  if (Real.empty() || Real.find('\n') != std::string::npos || File.empty()) return;
  HINI hini = PrfOpenProfile(File.c_str());
  if (hini == NULLHINI) return;
  std::string Paths = KeptPaths(hini);
  if (!HoldsLine(Paths, Real)) {
    Paths += Real + "\n";
    PrfWriteProfileData(hini, TrustApp, TrustKey, Paths.data(), static_cast<ULONG>(Paths.size()));
  }
  PrfCloseProfile(hini);
}

bool IsBundled(const QvDocument &Doc) {
  for (const std::string &Name : Bundled()) {
    char Where[QvPathBufferSize] = "";
    if (QVPathScan(Name.c_str(), Where, Doc.hQVPath) == 0 && !Doc.RealPath.empty() &&
        RealPathOf(std::string(Where) + Name) == Doc.RealPath)
      return true;
  }
  return false;
}

// Asks the reader; TRUE for Run or Always (Always is kept).
bool Ask(HWND hwnd, Request &R) {
  RegisterConsentDialog();
  QvDocument &Doc = CurrentDocument();
  R.Document = "Document: " + (Doc.RealPath.empty() ? std::string("(none)") : Doc.RealPath);
  const ULONG Answer = WinDlgBox(HWND_DESKTOP, hwnd, ConsentDlgProc, 0, ConsentDlgId, &R);
  if (Answer == ConsentAlwaysId) {
    Doc.RunAlways = TRUE;
    Keep(Doc.RealPath);
  }
  return Answer == DID_OK || Answer == ConsentAlwaysId;
}

}  // namespace

void SetBundledDocuments(const std::vector<std::string> &Names) { Bundled() = Names; }

void RegisterConsentDialog(void) { PmRegisterDialog(&ConsentTemplate); }

BOOL DocumentTrusted(void) {
  QvDocument &Doc = CurrentDocument();
  if (!Doc.RunAlways && (IsBundled(Doc) || IsKept(Doc.RealPath))) Doc.RunAlways = TRUE;
  return Doc.RunAlways;
}

std::vector<std::string> DocumentFolderPaths(void) {
  const QvDocument &Doc = CurrentDocument();
  std::vector<std::string> Folders;
  if (Doc.StartDir.empty()) return Folders;
  Folders.push_back(RealPathOf(Doc.StartDir));
  void *pWalk = nullptr;
  while (auto *pEntry = static_cast<PCSZ>(WalkList(Doc.hQVPath, &pWalk)))
    Folders.push_back(RealPathOf(pEntry[0] ? pEntry : "."));
  return Folders;
}

BOOL PathInFolders(PCSZ pPath, const std::vector<std::string> &Folders) {
  const std::string Real = RealPathOf(pPath ? pPath : "");
  if (Real.empty()) return TRUE;
  for (const std::string &Folder : Folders)
    if (IsBelow(Real, Folder)) return TRUE;
  return FALSE;
}

BOOL InDocumentFolders(PCSZ pPath) {
  if (CurrentDocument().StartDir.empty()) return TRUE;
  return PathInFolders(pPath, DocumentFolderPaths());
}

BOOL DocumentMayReadAnywhere(void) {
  const QvDocument &Doc = CurrentDocument();
  return Doc.StartDir.empty() || Doc.ReadOutside || DocumentTrusted();
}

BOOL DocumentMayRun(HWND hwnd, PCSZ pLine) {
  if (!pLine) return FALSE;
  while (*pLine == ' ') pLine++;
  if (*pLine == '\0' || *pLine == '\r') return TRUE;  // starts nothing
  if (DocumentTrusted()) return TRUE;
  Request R{nullptr, nullptr, {}, Shown(pLine)};
  return Ask(hwnd, R);
}

BOOL DocumentMayRead(HWND hwnd, PCSZ pPath) {
  if (!pPath) return FALSE;
  QvDocument &Doc = CurrentDocument();
  if (Doc.ReadOutside || InDocumentFolders(pPath) || DocumentTrusted()) return TRUE;
  const std::string Real = RealPathOf(pPath);
  Request R{ReadCaption, ReadIntro, {}, Shown(Real.c_str())};
  if (!Ask(hwnd, R)) return FALSE;
  Doc.ReadOutside = TRUE;
  return TRUE;
}

MRESULT EXPENTRY ConsentDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      if (const auto *pR = static_cast<const Request *>(PVOIDFROMMP(mp2))) {
        if (pR->pCaption) WinSetWindowText(hwndDlg, pR->pCaption);
        if (pR->pIntro) WinSetDlgItemText(hwndDlg, IntroId, pR->pIntro);
        WinSetDlgItemText(hwndDlg, DocumentId, pR->Document.c_str());
        WinSetDlgItemText(hwndDlg, ConsentWhatId, pR->What.c_str());
      }
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, DID_CANCEL));
      return MRFROMSHORT(TRUE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
        case ConsentAlwaysId:
        case DID_CANCEL:
          WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
          return nullptr;
        default:
          return nullptr;
      }
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}
