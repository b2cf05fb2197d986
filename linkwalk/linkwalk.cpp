// linkwalk.cpp - queues the link targets of a node's text lines.
#include "linkwalk/linkwalk.h"

#include <cstdlib>
#include <cstring>

#include "common/linktarg.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"

namespace {

// Where the links of one line go, and the file they point into.
struct LinkQueueContext {
  ULONG hQueue;      // list of NEWFILE records
  PCSZ pDirName;     // directory of the node holding the links
  PCSZ pFileName;    // file of the node holding the links
};

void QueueLink(PCSZ pLinkName, void *pContext) {
  auto *pCtx = static_cast<LinkQueueContext *>(pContext);
  NEWFILE *pNF = CreateLinkRecord(pCtx->pDirName, pCtx->pFileName, pLinkName);
  if (pNF != nullptr) AddToEnd(pCtx->hQueue, pNF);
}

}  // namespace

NEWFILE *CreateLinkRecord(PCSZ pDirName, PCSZ pFileName, PCSZ pNodeName) {
  auto *pNF = static_cast<NEWFILE *>(std::calloc(1, sizeof(NEWFILE)));
  if (pNF == nullptr) return nullptr;
  pNF->pDirName = strdup(pDirName);
  pNF->pFileName = strdup(pFileName);
  pNF->pNodeName = strdup(pNodeName);
  pNF->DeleteReq = TRUE;
  pNF->Level = 0;
  if (pNF->pDirName == nullptr || pNF->pFileName == nullptr || pNF->pNodeName == nullptr) {
    FreeNewFile(pNF);
    return nullptr;
  }
  return pNF;
}

void ExtractLinks(ULONG hQueue, PSZ pStr, PCSZ pDirName, PCSZ pFileName) {
  LinkQueueContext ctx{hQueue, pDirName ? pDirName : "", pFileName ? pFileName : ""};
  ScanLinkMarkup(pStr, QueueLink, &ctx);
}

ULONG ProcessTextList(ULONG TextList, ULONG hQueue, PCSZ pDirName, PCSZ pFileName) {
  ULONG count = 0;
  ULONG position = 0;
  for (auto *pLine = static_cast<PCSZ>(Reset(TextList)); pLine != nullptr;
       pLine = static_cast<PCSZ>(NextElement(TextList))) {
    ++position;
    if (pLine[0] != '\0') count = position;   // empty lines at the end are not counted
  }
  ULONG done = 0;
  for (auto *pLine = static_cast<PSZ>(Reset(TextList)); pLine != nullptr && done < count;
       pLine = static_cast<PSZ>(NextElement(TextList))) {
    ++done;
    if (pLine[0] != '\0') ExtractLinks(hQueue, pLine, pDirName, pFileName);
  }
  return count;
}
