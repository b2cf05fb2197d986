// index.cpp - records the nodes a walk finds and writes them as an index document or a lookup
// file.
#include "tools/index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/qvpath.h"
#include "common/tags.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "tools/namesort.h"

namespace {

// Collects a NODELIST record for each node end a source walk reports and, once the walk is over,
// writes the records in one of two forms. QvIndexMain reads the options, gives RunSourceWalk one
// callback that fills the list and another that writes it, and frees the list last. The writers
// sort vectors of pointers, so the list keeps its order and still owns the records. File numbers
// have meaning only within the walk that gave them, so their names are looked up before that walk
// is deleted.
constexpr char ProgramName[] = "qvindex";

constexpr PCSZ UsageText[] = {
    "This program scans Quorvane files looking for nodes that do not",
    "have the ;file() tag in them. It then produces a list of these ",
    "in the form of a sorted index file.                            ",
    "",
    "If you are using this to process multiple subdirectories in a single",
    "execution, then you need to have QVPATH.PTH setup. See Quorvane User",
    "Guide for instructions. Also put this program (QVINDEX.EXE) in the same ",
    "subdirectory where QVPATH.PTH is.                                   ",
    "",
    "Format is",
    "QVINDEX <starting file> <resulting filename> </po> </p=filename>",
    "</po> = option to produce list of procedural nodes only",
    "</p=replacement for qvpath.pth>",
    "<resulting filename> is where the index will be created",
};

void IndexNodeEnded(void *pContext, PCSZ pNode, USHORT DirHdl, USHORT FileHdl, BOOL bMarker) {
  AddNodeName(*static_cast<ULONG *>(pContext), pNode, DirHdl, FileHdl, bMarker);
}

std::vector<NODELIST *> Records(ULONG hNodeList) {
  std::vector<NODELIST *> records;
  for (auto *p = static_cast<NODELIST *>(Reset(hNodeList)); p != nullptr;
       p = static_cast<NODELIST *>(NextElement(hNodeList)))
    records.push_back(p);
  return records;
}

// The records sorted by name without regard to case; equal names keep the order found.
std::vector<NODELIST *> ByName(ULONG hNodeList) {
  std::vector<NODELIST *> records = Records(hNodeList);
  SortByFoldedName(records, [](const NODELIST *p) { return p->NodeName; });
  return records;
}

// The records grouped by file number; within a file they keep the order found.
std::vector<NODELIST *> ByFile(ULONG hNodeList) {
  std::vector<NODELIST *> records = Records(hNodeList);
  // SortByFileNum takes the addresses of slots, hence &a and &b. Stability keeps a file's nodes in
  // the order of their start lines.
  std::stable_sort(records.begin(), records.end(),
                   [](NODELIST *a, NODELIST *b) { return SortByFileNum(&a, &b) < 0; });
  return records;
}

// Writes the line made of the three texts, each written as it is (an empty one writes nothing).
void WriteTagLine(OUTPUTFILE *pOut, PCSZ pOpen, PCSZ pName, PCSZ pClose) {
  for (PCSZ pPart : {pOpen, pName, pClose})
    if (pPart[0] != '\0') WriteOutPut(pOut, pPart, std::strlen(pPart));
  WriteOutPut(pOut, "\r\n", 2);
}

// Writes the stub nodes of one file's records [first, last): start lines, file line, end lines.
void WriteFileGroup(const std::vector<NODELIST *> &Group, WALKSTATE *pWalk, BOOL bProcOnly,
                    OUTPUTFILE *pOut) {
  auto passes = [bProcOnly](const NODELIST *p) { return !bProcOnly || p->Procedural == 1; };
  BOOL any = FALSE;
  // The start lines come first so that one file line serves the whole group: a scan from any of
  // them passes the later start lines and reaches the same file tag. Nodes A and B of file x give
  // ;start(A), ;start(B), ;file() x, ;end(A), ;end(B).
  for (const NODELIST *p : Group) {
    if (!passes(p)) continue;
    WriteTagLine(pOut, ";start(", p->NodeName, ")");
    any = TRUE;
  }
  // Without this, a file with no procedural node would leave a stray file line under "/po".
  if (!any) return;
  PCSZ pFile = LookUpFileName(pWalk, Group.front()->FileRefHnd);
  WriteTagLine(pOut, ";file() ", pFile ? pFile : "", "");
  for (const NODELIST *p : Group)
    if (passes(p)) WriteTagLine(pOut, ";end(", p->NodeName, ")");
}

// The options and the nodes of one run.
struct IndexRun {
  INDEXOPTIONS Options;
  ULONG hNodeList;   // NODELIST records in the order found
};

void WriteIndex(void *pContext, WALKSTATE *pWalk, OUTPUTFILE *pOut) {
  auto *pRun = static_cast<IndexRun *>(pContext);
  if (pRun->Options.FileFormatOutPut)
    ProcessNodeList2(pRun->hNodeList, pWalk, pOut);
  else
    ProcessNodeList(pRun->hNodeList, pWalk, &pRun->Options, pOut);
}

void PrintUsage() {
  for (PCSZ pLine : UsageText) std::printf("%s\n", pLine);
}

}  // namespace

INDEXOPTIONS ParseIndexOptions(int argc, char **argv) {
  INDEXOPTIONS options{FALSE, FALSE};
  for (int i = 3; i < argc; ++i) {
    if (QvAsciiNCaseCmp(argv[i], "/p=", 3) == 0) {
      // Points into argv, which outlives the run, and is set before RunSourceWalk calls
      // LoadQVPath.
      pQVPathFile = argv[i] + 3;
    } else if (QvAsciiNCaseCmp(argv[i], "/po", 3) == 0) {
      options.ProcedureNodesOnly = TRUE;
    } else if (QvAsciiCaseCmp(argv[i], "/f") == 0) {
      options.FileFormatOutPut = TRUE;
    }
  }
  return options;
}

void AddNodeName(ULONG hNodeList, PCSZ NodeName, USHORT DirHdl, USHORT FileHdl, BOOL bMarker) {
  // Procedural is stored as exactly 1 or 0 because the writers compare it with 1. A record that
  // cannot be allocated is dropped and the walk goes on without that node.
  NODELIST *pRec = CreateNodeRecord(NodeName, DirHdl, FileHdl, bMarker ? 1 : 0);
  if (pRec != nullptr) AddToEnd(hNodeList, pRec);
}

LONG SortByFileNum(const void *pSlot1, const void *pSlot2) {
  const NODELIST *a = *static_cast<NODELIST *const *>(pSlot1);
  const NODELIST *b = *static_cast<NODELIST *const *>(pSlot2);
  // Both values come from 16-bit handles, so the difference cannot overflow: files 3 and 5 give
  // -2.
  return static_cast<LONG>(a->FileRefHnd) - static_cast<LONG>(b->FileRefHnd);
}

void ProcessNodeList(ULONG hNodeList, WALKSTATE *pWalk, const INDEXOPTIONS *pOptions,
                     OUTPUTFILE *pOut) {
  const BOOL bProcOnly = pOptions->ProcedureNodesOnly;
  WriteTagLine(pOut, ";start(Index)", "", "");
  for (const NODELIST *p : ByName(hNodeList))
    if (!bProcOnly || p->Procedural == 1) WriteTagLine(pOut, "^", p->NodeName, "^");
  WriteTagLine(pOut, ";end(Index)", "", "");
  WriteTagLine(pOut, "", "", "");

  std::vector<NODELIST *> byFile = ByFile(hNodeList);
  std::vector<NODELIST *> group;
  for (std::size_t i = 0; i < byFile.size(); ++i) {
    group.push_back(byFile[i]);
    // The end-of-list test guards the read of element i + 1, so it must come first. File numbers
    // 1, 1, 2 write groups at i = 1 and i = 2.
    if (i + 1 == byFile.size() || byFile[i + 1]->FileRefHnd != byFile[i]->FileRefHnd) {
      WriteFileGroup(group, pWalk, bProcOnly, pOut);
      group.clear();
    }
  }
}

void ProcessNodeList2(ULONG hNodeList, WALKSTATE *pWalk, OUTPUTFILE *pOut) {
  for (const NODELIST *p : ByName(hNodeList)) {
    PCSZ pFile = LookUpFileName(pWalk, p->FileRefHnd);
    WriteOutPut(pOut, ";file(", 6);
    WriteTagLine(pOut, p->NodeName, ") ", pFile ? pFile : "");
  }
}

int QvIndexMain(int argc, char **argv) {
  if (argc < 3) {
    PrintUsage();
    return 0;
  }
  IndexRun run{ParseIndexOptions(argc, argv), CreateList()};
  // Text lines need no callback here. If the list could not be created the context is null, which
  // RunSourceWalk treats as out of memory.
  WALKPROGRAM program{BatchTags::TagStrings[BatchTags::TAG_PROCNODE], nullptr, IndexNodeEnded,
                      run.hNodeList ? &run.hNodeList : nullptr};
  int rc = RunSourceWalk(ProgramName, argv, &program, WriteIndex, &run);
  DeleteCompleteList(run.hNodeList);
  return rc;
}
