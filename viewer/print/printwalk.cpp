// printwalk.cpp - Print All's tree walk: each node printed under its title line.
//
// The walk itself is the one qvtree takes too (linkwalk/nodewalk); Print All prints every node
// it meets, stops at leaf nodes, looks for missing nodes through the lookup table and notes
// missing files and nodes in the output.
#include "viewer/print/printwalk.h"

#include <cstring>
#include <string>

#include "common/outbuffer.h"
#include "linkwalk/nodewalk.h"
#include "platform/os/os.h"
#include "viewer/model/document.h"
#include "viewer/print/printnodes.h"

namespace {

constexpr PCSZ LineEnd = "\r\n";
constexpr PCSZ FileNotFoundStr = "File Not Found: ";
constexpr PCSZ FileStr = "File: ";
constexpr PCSZ NodeNotFoundStr = "**Node Not Found: ";

// The walk's output: each node is gathered in Text, then put into the buffered output, which
// writes it in blocks and keeps the first failure (a short write too). Closing it writes the
// rest, so a stopped walk still ends after a whole node.
class PrintOutput {
 public:
  explicit PrintOutput(HFILE hFile) {
    if (hFile != QV_INVALID_HFILE)
      Open_ = StartOutPutBuffer(&Out_, hFile) != FALSE;
  }
  ~PrintOutput() { Close(); }
  std::string &Text() { return Pending_; }  // append here, then call Put
  void Put() {
    if (Open_)
      PutOutPut(&Out_, Pending_.data(), Pending_.size());
    Pending_.clear();
  }
  // Writes what is left; the first failure of any write, 0 when all was written.
  APIRET Close() {
    if (Open_) {
      FlushOutPut(&Out_);
      EndOutPutBuffer(&Out_);
      Open_ = false;
      Failure_ = Out_.Failure;
    }
    return Failure_;
  }

 private:
  OUTPUTBUFFER Out_{};
  bool Open_ = false;
  APIRET Failure_ = NO_ERROR;
  std::string Pending_;
};

// What Print All does with what the walk meets.
class PrintActions : public WalkActions {
 public:
  PrintActions(PrintOutput &Out, const std::atomic<USHORT> *pQuit, PrintCountFn pfnCount,
               void *pContext)
      : Out_(Out), pQuit_(pQuit), pfnCount_(pfnCount), pContext_(pContext) {}

  // The 77-column title line and the node's lines.
  void Node(ULONG, PCSZ LinkStr, NodeParts &Parts) override {
    std::string &Text = Out_.Text();
    AppendTitleLine(Text, NodeTitle(Parts, LinkStr).c_str(), PrintAllTitleColumns);
    for (const auto &[Offset, Len] : Parts.Lines) {
      Text.append(Parts.Text.Data() + Offset, Len);
      Text += LineEnd;
    }
    Out_.Put();
  }
  void FileMissing(ULONG, const std::string &FileName) override {
    Out_.Text() += std::string(FileNotFoundStr) + FileName + LineEnd;
    Out_.Put();
  }
  void NodeMissing(ULONG, const std::string &FileName, const std::string &LinkStr,
                   const std::string &) override {
    Out_.Text() += std::string(FileStr) + FileName + NodeNotFoundStr + LinkStr + LineEnd;
    Out_.Put();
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
  if (pFirst && hFile != QV_INVALID_HFILE) {
    PrintOutput Out(hFile);
    PrintActions Actions(Out, pQuit, pfnCount, pContext);
    WalkRules Rules;  // node names are looked for whole: a node's end tag must match its name
    const QvDocument &Doc = CurrentDocument();  // the document of the window that prints
    Rules.TrimBlanks = Doc.ShortLinks != FALSE;
    Rules.hSearchPath = Doc.hQVPath;
    Rules.hLookUpTable = Doc.hSecondaryFile;
    Rules.UseLookupTable = true;
    Rules.LeafStops = true;
    NodeCount = WalkNodes(pFirst->pDirName, pFirst->pFileName, pFirst->pNodeName, Rules, Actions);
    WriteRc = Out.Close();
  }
  if (pWriteRc)
    *pWriteRc = WriteRc;
  FreeNewFile(pFirst);
  return NodeCount;
}
