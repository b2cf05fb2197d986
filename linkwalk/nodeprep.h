// nodeprep.h - a source file made ready for a tree walk before the walk reaches it: opened,
// its start lines indexed, and the nodes of a file held whole read in advance.
//
//   PrepareFile        opens and indexes a file, lists the files its file tags name, and
//                      (when asked) reads every node of a file held whole
//   PreparedNodes      the nodes read in advance, each as ReadNode reads it for the name on
//                      its start line; Load hands one back
//
// Nothing here depends on the walk's state, so a file can be made ready on any thread. A node
// is read in advance exactly as ReadNode reads it from just after its start line; what ReadNode
// would take from the walk (the name's letter case for a file tag's target, the directory of
// the record) is filled in when the node is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/filebuff.h"
#include "common/startlines.h"
#include "linkwalk/nodereader.h"
#include "platform/os/ostypes.h"

// The nodes of one file, read in advance, in the order of its start lines.
class PreparedNodes {
 public:
  // Reads the node of every start line of pIndex from pFBI, a reader holding its whole file,
  // as ReadNode reads it (Keep; a shown node's kept lines in their shown form) for the name
  // its start line gives. Stops reading in advance once twice the file has been read (start
  // lines nested without end tags read far), leaving the other nodes to ReadNode. Throws
  // std::bad_alloc when memory runs out.
  void Prepare(PFILEBUFFERINFO pFBI, const STARTLINEINDEX *pIndex, NodeText Keep);
  // Fills Parts with the node of start line k as ReadNode (with the file tag's target left for
  // ResolveFileTag) and, for kept lines, ExtractNodeLinks would for a name of NameLen bytes that
  // start line k matched. False when that node was not read in advance for such a name.
  bool Load(ULONG k, std::size_t NameLen, NodeParts &Parts) const;
  // The bytes held.
  std::size_t Bytes() const;

 private:
  struct Node {
    bool Ready = false;           // read in advance
    bool End = false, Leaf = false, Title = false, FileTag = false, ShownForm = false;
    bool TitleText = false;       // the title tag's text was kept (it may be empty)
    std::uint32_t NameLen = 0;    // the name it was read for
    std::uint32_t TextLines = 0;
    std::uint32_t TextAt = 0, TextLen = 0;       // in Bytes_
    std::uint32_t NamesAt = 0, NamesLen = 0;     // its link names, in Bytes_
    std::uint32_t TitleAt = 0, TitleLen = 0;     // in Bytes_
    std::uint32_t FileTagAt = 0, FileTagLen = 0; // in Bytes_
    std::uint32_t LinesAt = 0, LinesCount = 0;   // in Spans_
    std::uint32_t LinksAt = 0, LinksCount = 0;   // in Spans_
  };
  void Keep(Node &N, const NodeParts &Parts);
  std::uint32_t Append(const char *pData, std::size_t Len);

  std::vector<Node> Nodes_;  // by start line
  std::string Bytes_;        // every node's text, link names, title and file tag text
  TextSpans Spans_;          // every node's lines and links, as NodeParts holds them
};

// A file opened and indexed ahead of its first use.
struct PreparedFile {
  std::string Path;                        // as opened
  PFILEBUFFERINFO pFBI = nullptr;          // its reader, the whole file read; owned
  STARTLINEINDEX *pStarts = nullptr;       // its start lines, found by offset only; owned
  std::unique_ptr<PreparedNodes> pNodes;   // its nodes read in advance, or null
  std::vector<std::string> Targets;        // paths its file tags name, in file order (a guess
                                           // at what the walk opens next: never a decision)
  PreparedFile() = default;
  PreparedFile(const PreparedFile &) = delete;
  PreparedFile &operator=(const PreparedFile &) = delete;
  ~PreparedFile();
};

// Opens pPath (in directory pDir, for the paths of its file tags), indexes its start lines
// (as OpenSourceFile does) and notes its file tags' targets; with bNodes, a file held whole
// has its nodes read in advance (Keep). Null when the file cannot be opened, is larger than
// SizeMax bytes or memory runs out.
std::unique_ptr<PreparedFile> PrepareFile(const std::string &Path, const std::string &Dir,
                                          bool bNodes, NodeText Keep, ULONG SizeMax = ULONG(-1));
