// xref.cpp - collects the link names of a document's text lines and writes the cross-reference.
#include "tools/xref.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/tags.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"

// Hashes a name given as a string or as a view of one, so that looking one up copies nothing.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view Name) const { return std::hash<std::string_view>{}(Name); }
};

struct XrefIndex {
  std::unordered_map<std::string, REFBY *, NameHash, std::equal_to<>> ByName;   // exact name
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
  int folded = QvFoldAscii(static_cast<unsigned char>(c));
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

void XrefTextLine(void *pContext, PSZ pLine, PCSZ pNode, USHORT DirHdl, USHORT FileHdl) {
  ExtractLinks(static_cast<XREFSTATE *>(pContext), pLine, pNode, DirHdl, FileHdl);
}

// The records of one list, sorted by name; names equal but for case keep the order found.
std::vector<REFBY *> SortedRecords(ULONG hList) {
  std::vector<REFBY *> records;
  for (auto *p = static_cast<REFBY *>(Reset(hList)); p != nullptr;
       p = static_cast<REFBY *>(NextElement(hList)))
    records.push_back(p);
  std::stable_sort(records.begin(), records.end(), [](REFBY *a, REFBY *b) {
    return SortByNodeName(&a, &b) < 0;
  });
  return records;
}

void WriteReferences(REFBY *pRef, WALKSTATE *pWalk, OUTPUTFILE *pOut) {
  std::string line;
  for (auto *pNode = static_cast<NODELIST *>(Reset(pRef->hNodeList)); pNode != nullptr;
       pNode = static_cast<NODELIST *>(NextElement(pRef->hNodeList))) {
    PCSZ pFile = LookUpFileName(pWalk, pNode->FileRefHnd);
    line.assign("   ").append(pNode->NodeName).append("  [").append(pFile ? pFile : "");
    line.append("]\r\n");
    WriteOutPut(pOut, line.data(), line.size());
    std::printf("  %s\n", pNode->NodeName);
  }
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
  for (ULONG hList : pXref->ArrayLists) {
    while (auto *pRef = static_cast<REFBY *>(RemoveFirstObj(hList))) {
      DeleteCompleteList(pRef->hNodeList);
      std::free(pRef);
    }
    DeleteCompleteList(hList);
  }
  delete pXref->pIndex;
  std::free(pXref);
}

void ExtractLinks(XREFSTATE *pXref, PSZ pLine, PCSZ pNode, USHORT DirHdl, USHORT FileHdl) {
  LinkOwner owner{pXref, pNode, DirHdl, FileHdl};
  ScanLinkMarkup(pLine, RecordLink, &owner);
}

void AddToXrefList(XREFSTATE *pXref, PCSZ pLinkName, PCSZ pNode, USHORT DirHdl, USHORT FileHdl) {
  auto &byName = pXref->pIndex->ByName;
  std::string_view name(pLinkName);
  auto found = byName.find(name);
  REFBY *pRef = found != byName.end() ? found->second : nullptr;
  if (pRef == nullptr) {
    pRef = static_cast<REFBY *>(std::malloc(offsetof(REFBY, LinkName) + name.size() + 1));
    if (pRef == nullptr) return;
    pRef->hNodeList = CreateList();
    std::memcpy(pRef->LinkName, pLinkName, name.size() + 1);
    AddToEnd(pXref->ArrayLists[ListOfInitial(pLinkName[0])], pRef);
    byName.emplace(std::string(name), pRef);
  }
  NODELIST *pNodeRec = CreateNodeRecord(pNode, DirHdl, FileHdl, 0);
  if (pNodeRec != nullptr) AddToEnd(pRef->hNodeList, pNodeRec);
}

LONG SortByNodeName(const void *pSlot1, const void *pSlot2) {
  const REFBY *a = *static_cast<REFBY *const *>(pSlot1);
  const REFBY *b = *static_cast<REFBY *const *>(pSlot2);
  return QvAsciiCaseCmp(a->LinkName, b->LinkName);
}

void DisplayLists(XREFSTATE *pXref, WALKSTATE *pWalk, OUTPUTFILE *pOut) {
  std::string line;
  for (ULONG hList : pXref->ArrayLists) {
    for (REFBY *pRef : SortedRecords(hList)) {
      line.assign(pRef->LinkName).append("\r\n");
      WriteOutPut(pOut, line.data(), line.size());
      std::printf("**%s\n", pRef->LinkName);
      WriteReferences(pRef, pWalk, pOut);
    }
  }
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
