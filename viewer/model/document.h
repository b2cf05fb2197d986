// document.h - what the viewer keeps for one open document: the profile's colours and types,
// the password file's lines, the lookup table, the short-links switch, the search path, the
// reader's level and the starting file.
//
// Every viewer window points to the document it shows; a clone shares its source's. Model code
// reads the document in force on its thread: the window procedure puts its window's document
// in force for each message it handles, and a thread that works for a window (Print All) puts
// that window's document in force for its whole run. Nothing of one document is seen by
// another. With nothing put in force, the first document (the run's first window's) is used.
#pragma once

#include <atomic>
#include <string>

#include "viewer/model/nodeobj.h"

struct QvDocument {
  std::string StartDir;             // directory the starting file was found in (ends in '/')
  std::string StartFile;            // the starting file's bare name
  std::string RealPath;             // the starting file's real path ("" until it is found)
  NodeObjectAttributes pNodeAttDef; // the profile's default colours of every new node
  ULONG hNodeTypes;                 // the profile's TypeDefinition records in file order; 0: none
  ULONG hPassWords;                 // the password file's lines; 0 when none was loaded
  ULONG hSecondaryFile;             // the lookup table's lines; 0 when none was loaded
  ULONG hQVPath;                    // the search path (the program's list, not owned); 0: none
  BOOL ShortLinks;                  // the profile's ;shortlinks(): link names lose end blanks
  BYTE UserSecurityLevel;           // the reader's level in this document
  BOOL PassWordGiven;               // TRUE once a non-empty password was typed at a level check
  BOOL RunAlways;                   // may start programs and read anywhere: "Always", or bundled
  BOOL ReadOutside;                 // the reader let it read files outside its folders this run
  std::atomic<LONG> Holders;        // windows and scopes that hold it (any thread)
};

// The document in force on this thread; the first document when none is.
QvDocument &CurrentDocument();

// The run's first document, never freed.
QvDocument *FirstDocument();

// A new document with the default colours and nothing loaded, held once; null without memory.
QvDocument *NewDocument();

// Adds a holder (null accepted).
void HoldDocument(QvDocument *pDoc);

// Drops a holder; the last one frees the document with its lists, password lines wiped. The
// first document is never freed. Null accepted.
void ReleaseDocument(QvDocument *pDoc);

// Forgets what the profile set: default colours, no types, passwords, lookup table or short
// links. The reader's level and the starting file stay.
void ClearDocumentProfile(QvDocument &Doc);

// Makes hNew (may be 0) the document's password list; the old lines are wiped and freed.
void ReplacePassWords(QvDocument &Doc, ULONG hNew);

// Puts pDoc in force on this thread for the scope's lifetime (holding it), then puts back what
// was in force before. A null pDoc leaves the document in force as it is.
class DocumentInForce {
 public:
  explicit DocumentInForce(QvDocument *pDoc);
  ~DocumentInForce();
  DocumentInForce(const DocumentInForce &) = delete;
  DocumentInForce &operator=(const DocumentInForce &) = delete;

 private:
  QvDocument *pDoc_;
  QvDocument *pBefore_;
};
