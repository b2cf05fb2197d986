// printwalk.cpp - Print All's tree walk: each node printed under its title line.
//
// The walk itself is the one qvtree takes too (linkwalk/nodewalk); Print All prints every node
// it meets, stops at leaf nodes, looks for missing nodes through the lookup table and notes
// missing files and nodes in the output.
#include "viewer/print/printwalk.h"

#include <cstring>
#include <string>
#include <string_view>

#include "linkwalk/nodewalk.h"
#include "platform/os/os.h"
#include "viewer/model/document.h"
#include "viewer/print/printnodes.h"
#include "viewer/print/printout.h"

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view FileNotFoundStr = "File Not Found: ";
constexpr std::string_view FileStr = "File: ";
constexpr std::string_view NodeNotFoundStr = "**Node Not Found: ";
// What fills a title line after its title.
constexpr std::string_view TitleFill =
    "-----------------------------------------------------------------------------";
static_assert(TitleFill.size() == PrintAllTitleColumns);

// What Print All does with what the walk meets.
class PrintActions : public WalkActions {
 public:
  PrintActions(PrintOutput &Out, const std::atomic<USHORT> *pQuit, PrintCountFn pfnCount,
               void *pContext)
      : Out_(Out), pQuit_(pQuit), pfnCount_(pfnCount), pContext_(pContext) {}

  // The 77-column title line and the node's lines, straight into the output.
  void Node(ULONG, PCSZ LinkStr, NodeParts &Parts) override {
    const std::string_view Title = NodeTitle(Parts, LinkStr);
    ULONG Chars = 0;
    Out_.Put(Title.data(), TitleLinePart(Title.data(), Title.size(), PrintAllTitleColumns, &Chars));
    Out_.Put(TitleFill.data(), PrintAllTitleColumns - Chars);
    Out_.Put(LineEnd);
    for (const auto &[Offset, Len] : Parts.Lines)
      Out_.PutLine(Parts.Text.Data() + Offset, Len);
  }
  void FileMissing(ULONG, const std::string &FileName) override {
    Out_.Put(FileNotFoundStr);
    Out_.Put(FileName);
    Out_.Put(LineEnd);
  }
  void NodeMissing(ULONG, const std::string &FileName, const std::string &LinkStr,
                   const std::string &) override {
    Out_.Put(FileStr);
    Out_.Put(FileName);
    Out_.Put(NodeNotFoundStr);
    Out_.Put(LinkStr);
    Out_.Put(LineEnd);
  }
  void Counted(ULONG Count) override {
    if (pfnCount_)
      pfnCount_(Count, pContext_);
  }
  bool Stop() override { return pQuit_ && pQuit_->load(); }

 private:
  PrintOutput &Out_;
  const std::atomic<USHORT> *pQuit_;
  PrintCountFn pfnCount_;
  void *pContext_;
};

}  // namespace

ULONG PrintTree(NEWFILE *pFirst, HFILE hFile, const std::atomic<USHORT> *pQuit,
                PrintCountFn pfnCount, void *pContext, APIRET *pWriteRc) {
  ULONG NodeCount = 0;
  APIRET WriteRc = NO_ERROR;
  if (hFile != QV_INVALID_HFILE) {
    PrintOutput Out(hFile);
    PrintActions Actions(Out, pQuit, pfnCount, pContext);
    WalkRules Rules;  // node names are looked for whole: a node's end tag must match its name
    const QvDocument &Doc = CurrentDocument();  // the document of the window that prints
    Rules.TrimBlanks = Doc.ShortLinks != FALSE;
    Rules.hSearchPath = Doc.hQVPath;
    Rules.hLookUpTable = Doc.hSecondaryFile;
    Rules.UseLookupTable = true;
    Rules.LeafStops = true;
    if (pFirst)
      NodeCount = WalkNodes(pFirst->pDirName, pFirst->pFileName, pFirst->pNodeName, Rules, Actions);
    WriteRc = Out.Close();
    const APIRET CutRc = QvCutFileHere(hFile);  // an earlier, longer output must not show after it
    if (WriteRc == NO_ERROR)
      WriteRc = CutRc;
  }
  if (pWriteRc)
    *pWriteRc = WriteRc;
  FreeNewFile(pFirst);
  return NodeCount;
}
