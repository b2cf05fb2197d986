// docwalk.h - every node of a document, read once for the run: the walk that the document
// search and Go to node share.
//
// From the starting file the walk visits every file named by a node's ;file() tag, breadth
// first in the order the tags stand, then the files of the lookup file's entries (and what
// they lead to); each file once per directory where it is found, located as a link would be
// (its directory, then the document's search path, which the caller gives), and only where the
// caller's limit lets it read (the files and ;show() files beyond it are counted, not read). Each file is read
// with the line reader; its nodes are taken as the node builder takes them: text lines up to
// the node's own end line, markers removed as shown, a ;show() node's text taken from its file
// as the window takes it (located and bounded as shownfile.h says). A node without its end line shows nothing and is left
// out; a ;file() node stands for another node, so it is listed by name but has no text. A large
// file is read in parts side by side, each from one of its start lines; the parts are joined
// where no node runs across a cut, else the file is read whole, so its nodes are always those
// of one reading from its first line to its last.
//
// What a walk read is kept for the run, per file (names, titles and shown text; where a node
// starts for a fetch is the run-wide start-line cache's business): a later walk reads a file again only when
// its size or modification time changed. A walk returns an immutable snapshot that any thread
// may read; walks themselves run one at a time per cache (the caller's worker thread): a walk
// waits for the one before, and can be cancelled while it waits.
//
//   WalkDocument        walks (or re-validates) a document and gives its snapshot
//   NodeIsSearchable    whether the reader may see a node's text now
//   DocNodeCount        nodes of a snapshot
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/ostypes.h"

// One shown text line of a node that holds something; its text lies in the node's Text.
struct DocLine {
  ULONG Begin;        // where its text begins in the node's Text
  ULONG Len;          // its bytes (the line as shown, markers removed, UTF-8)
  ULONG Row;          // its line in the node, from 0 (as the window numbers lines)
  ULONG FileLine;     // its line in the file it was read from, from 1
};

// One node of the document.
struct DocNode {
  std::string Name;         // full name, as in its start line
  std::string Title;        // its ;title(), else the name up to ";;"
  ULONG StartLine = 0;      // line number of its start line, from 1 (a fetch of the node by
                            // name seeks through the run's start-line cache, common/startcache)
  bool Redirect = false;    // a ;file() node: shown by fetching another node; no text
  bool NeedsPassWord = false;  // carries ;pwreq()
  BYTE ViewLevel = 0;       // the view level of its ;seclvl(), 0 when none
  std::string Text;         // its non-empty shown lines, each ended by '\n'
  std::vector<DocLine> Lines;  // those lines
};

// The text of one line of a node.
inline std::string LineText(const DocNode &Node, const DocLine &Line) { return Node.Text.substr(Line.Begin, Line.Len); }

// One source file of the document.
struct DocFile {
  std::string Dir;          // directory where it was found, ending in '/'
  std::string Name;         // its bare name as the link gave it
  long long Size = -1;      // size and modification time when it was read
  long long MTime = -1;
  std::vector<DocNode> Nodes;          // in file order
  std::vector<std::string> FileTags;   // ;file() parameters of its nodes, in order
};

// A document as one walk saw it.
struct DocSnapshot {
  std::vector<std::shared_ptr<const DocFile>> Files;  // in walk order
};

// Where a walk may read: a file outside the document's folders is read only once the reader
// has let the document read there (the walk runs off the main thread and never asks).
struct DocReadLimit {
  bool Anywhere = true;                 // the document may read any file
  std::vector<std::string> Folders;     // else only in these real paths and below them
};

// What a walk starts from.
struct DocWalkStart {
  std::string Dir;                      // the starting file's directory, ending in '/'
  std::string File;                     // the starting file's bare name
  std::vector<std::string> LookUpLines; // the lookup file's lines (";file(" node ")" file)
  ULONG hSearchPath = 0;                // the document's search path (a list of directories; 0: none)
  DocReadLimit Limit;                   // where its files may lie
};

// Progress a walk reports while it reads (any thread may read it).
struct DocWalkProgress {
  std::atomic<ULONG> FilesDone{0};      // files visited so far
  std::atomic<ULONG> FilesRead{0};      // of them, files actually read (not taken from the cache)
  std::atomic<ULONG> FilesOutside{0};   // files left unread: outside the folders the limit allows
};

struct DocCache;  // what walks of one document learned (opaque)

// The cache of one document, kept for the run by its owner.
std::shared_ptr<DocCache> NewDocCache();

// Called with each file of the walk as soon as it has been read (or taken from the cache).
using DocFileFn = std::function<void(const std::shared_ptr<const DocFile> &File)>;

// Walks the document from Start, reading only files not held in Cache or changed since, and
// returns the snapshot; null when *pCancel was set meanwhile. pProgress and OnFile may be null.
// OnFile is called on the walk's thread, file after file in walk order. OnEachFile, when given,
// is called first for every file, read or held, on the threads that read the files of a round
// side by side (several at once, in no set order): work done there for a file (matching it) is
// done before OnFile is called with the file. HeldNeedsWork, when given, tells for a file the
// walk did not read whether OnEachFile has work for it: a round whose held files need none is
// handed on without waking the reading crew.
using DocFileTest = std::function<bool(const DocFile &File)>;
std::shared_ptr<const DocSnapshot> WalkDocument(DocCache &Cache, const DocWalkStart &Start,
                                                const std::atomic<bool> *pCancel,
                                                DocWalkProgress *pProgress, const DocFileFn &OnFile = nullptr,
                                                const DocFileFn &OnEachFile = nullptr,
                                                const DocFileTest &HeldNeedsWork = nullptr);

// TRUE when a node's text may be searched by a reader of level UserLevel who has (PassWordGiven)
// or has not given a password: never for a password node, only up to the reader's level for a
// node with a view level.
bool NodeIsSearchable(const DocNode &Node, BYTE UserLevel, bool PassWordGiven);

// Number of nodes in the snapshot.
ULONG DocNodeCount(const DocSnapshot &Snap);
