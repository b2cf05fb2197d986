// xref.cpp - collects the link names of a document's text lines and writes the cross-reference.
#include "tools/xref.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

#include "common/tags.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "tools/namehash.h"
#include "tools/namesort.h"

struct XrefIndex {
  NameHashTable<REFBY *> ByName;   // every record by its exact name (the record's own text)
  std::vector<XREFUSE> Uses;   // every use, in the order found; use k is Uses[k - 1]
  std::string NodeNames;       // the names of the nodes with uses, each ended by NUL
  ULONG LastNodeAt = 0;        // where the latest of them begins
};

namespace {

constexpr char ProgramName[] = "qvxref";

constexpr PCSZ UsageText[] = {
    "This program scans Quorvane files and produces a x-reference",
    "file in the formant of:",
    "",
    "<link A name>",
    "   <node1 who references it> [filename of this node]",
    "   <node2 who references it> [filename of this node]",
    "   <node3 who references it> [filename of this node]",
    "<link B name>",
    "   <node4 who references it> [filename of this node]",
    "   <node5 who references it> [filename of this node]",
    "   <node6 who references it> [filename of this node]",
    "",
    "Proper invoking is:",
    "",
    "QVXREF <starting file> <resulting filename> </p=filename>",
    "<resulting filename> is where the xref will be created",
    "</p=replacement for qvpath.pth>",
};

ULONG ListOfInitial(char c) {
  char folded = FoldedAscii(c);
  return folded >= 'a' && folded <= 'z' ? static_cast<ULONG>(folded - 'a') : NumXrefLists - 1;
}

// What the link callback needs to record a link.
struct LinkOwner {
  XREFSTATE *pXref;
  PCSZ pNode;
  USHORT DirHdl;
  USHORT FileHdl;
};

void RecordLink(PCSZ pLinkName, void *pContext) {
  auto *pOwner = static_cast<LinkOwner *>(pContext);
  AddToXrefList(pOwner->pXref, pLinkName, pOwner->pNode, pOwner->DirHdl, pOwner->FileHdl);
}

// The node scan's text line: its links are recorded (its shown form is not needed here).
void XrefTextLine(void *pContext, PCSZ pLine, ULONG Len, PCSZ pNode, USHORT DirHdl,
                  USHORT FileHdl) {
  LinkOwner owner{static_cast<XREFSTATE *>(pContext), pNode, DirHdl, FileHdl};
  ReportLinks(pLine, Len, RecordLink, &owner);
}

// The records of one list, sorted by name without regard to case; names equal but for case
// keep the order found.
std::vector<REFBY *> SortedRecords(ULONG hList) {
  std::vector<REFBY *> records;
  for (auto *p = static_cast<REFBY *>(Reset(hList)); p != nullptr;
       p = static_cast<REFBY *>(NextElement(hList)))
    records.push_back(p);
  SortByFoldedName(records, [](const REFBY *p) { return p->LinkName; });
  return records;
}

// Appends to Out the console and file lines of one record and its uses.
void WriteRecord(const XREFSTATE *pXref, const REFBY *pRef, WALKSTATE *pWalk, OUTPUTFILE *pOut,
                 std::string &Console, std::string &File) {
  Console.assign("**").append(pRef->LinkName).append(1, '\n');
  File.assign(pRef->LinkName).append("\r\n");
  for (const XREFUSE *pUse = XrefUse(pXref, pRef->FirstUse); pUse != nullptr;
       pUse = XrefUse(pXref, pUse->Next)) {
    PCSZ pNode = XrefUseNode(pXref, pUse);
    PCSZ pFile = LookUpFileName(pWalk, pUse->FileHdl);
    File.append("   ").append(pNode).append("  [").append(pFile ? pFile : "").append("]\r\n");
    Console.append("  ").append(pNode).append(1, '\n');
  }
  WriteOutPut(pOut, File.data(), File.size());
  ConsoleWrite(Console.data(), Console.size());
}

void WriteXref(void *pContext, WALKSTATE *pWalk, OUTPUTFILE *pOut) {
  DisplayLists(static_cast<XREFSTATE *>(pContext), pWalk, pOut);
}

void PrintUsage() {
  for (PCSZ pLine : UsageText) std::printf("%s\n", pLine);
}

}  // namespace

XREFSTATE *CreateXref() {
  auto *pXref = static_cast<XREFSTATE *>(std::calloc(1, sizeof(XREFSTATE)));
  if (pXref == nullptr) return nullptr;
  pXref->pIndex = new (std::nothrow) XrefIndex;
  BOOL ok = pXref->pIndex != nullptr;
  for (ULONG &hList : pXref->ArrayLists) {
    hList = CreateList();
    if (hList == 0) ok = FALSE;
  }
  if (!ok) {
    DeleteXref(pXref);
    return nullptr;
  }
  return pXref;
}

void DeleteXref(XREFSTATE *pXref) {
  if (pXref == nullptr) return;
  for (ULONG hList : pXref->ArrayLists) DeleteCompleteList(hList);
  delete pXref->pIndex;
  std::free(pXref);
}

void AddToXrefList(XREFSTATE *pXref, PCSZ pLinkName, PCSZ pNode, USHORT DirHdl, USHORT FileHdl) {
  XrefIndex &index = *pXref->pIndex;
  std::string_view name(pLinkName);
  std::uint32_t hash = NameHash(name);
  REFBY **ppFound = index.ByName.Find(name, hash);
  REFBY *pRef = ppFound ? *ppFound : nullptr;
  if (pRef == nullptr) {
    pRef = static_cast<REFBY *>(std::malloc(offsetof(REFBY, LinkName) + name.size() + 1));
    if (pRef == nullptr) return;
    pRef->FirstUse = 0;
    pRef->LastUse = 0;
    std::memcpy(pRef->LinkName, pLinkName, name.size() + 1);
    if (!index.ByName.Add(std::string_view(pRef->LinkName, name.size()), hash, pRef)) {
      std::free(pRef);
      return;
    }
    AddToEnd(pXref->ArrayLists[ListOfInitial(pLinkName[0])], pRef);
  }
  // The uses of one node's lines come one after another: its name is kept once for them.
  if (index.NodeNames.empty() || std::strcmp(index.NodeNames.data() + index.LastNodeAt, pNode) != 0) {
    index.LastNodeAt = static_cast<ULONG>(index.NodeNames.size());
    index.NodeNames.append(pNode).append(1, '\0');
  }
  index.Uses.push_back(XREFUSE{index.LastNodeAt, FileHdl, DirHdl, 0});
  auto use = static_cast<ULONG>(index.Uses.size());
  if (pRef->LastUse != 0)
    index.Uses[pRef->LastUse - 1].Next = use;
  else
    pRef->FirstUse = use;
  pRef->LastUse = use;
}

const XREFUSE *XrefUse(const XREFSTATE *pXref, ULONG Use) {
  const auto &uses = pXref->pIndex->Uses;
  return Use == 0 || Use > uses.size() ? nullptr : &uses[Use - 1];
}

PCSZ XrefUseNode(const XREFSTATE *pXref, const XREFUSE *pUse) {
  return pXref->pIndex->NodeNames.data() + pUse->NodeAt;
}

void DisplayLists(XREFSTATE *pXref, WALKSTATE *pWalk, OUTPUTFILE *pOut) {
  std::string console, file;
  for (ULONG hList : pXref->ArrayLists) {
    for (const REFBY *pRef : SortedRecords(hList)) WriteRecord(pXref, pRef, pWalk, pOut, console, file);
  }
  ConsoleFlush();
}

int QvXrefMain(int argc, char **argv) {
  if (argc < 3) {
    PrintUsage();
    return 0;
  }
  TakePathFileOption(argc, argv, 3);
  XREFSTATE *pXref = CreateXref();
  WALKPROGRAM program{BatchTags::TagStrings[BatchTags::TAG_LEAFNODE], XrefTextLine, nullptr, pXref};
  int rc = RunSourceWalk(ProgramName, argv, &program, WriteXref, pXref);
  DeleteXref(pXref);
  return rc;
}
