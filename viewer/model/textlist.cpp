// textlist.cpp - from the list of a node's text lines to its line array with links.
#include <cstdlib>
#include <cstring>

#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "viewer/model/bldnode.h"
#include "viewer/model/links.h"

namespace {

bool IsEmptyLine(PCSZ p) { return !p || !*p; }

// Number of lines before the run of empty lines at the end of the list.
ULONG CountUpToTrailingEmpty(ULONG list) {
  ULONG Count = ListSize(list);
  while (Count > 0 && IsEmptyLine(static_cast<PCSZ>(GetElement(list, Count)))) Count--;
  return Count;
}

ULONG DisplayLength(NODEOBJECT *pNodeObj, PSZ pLine, ULONG Row1) {
  if (pNodeObj->NodeType == SHOWFILE_NODE) return QvTextCharCount(pLine, strlen(pLine)) + 1;
  return LocateLinks(pNodeObj, pLine, Row1);
}

void DropEmptyList(ULONG &hList) {
  if (hList && ListSize(hList) == 0) {
    DeleteCompleteList(hList);
    hList = 0;
  }
}

}  // namespace

void TextListToArray(ULONG list, NODEOBJECT *pNodeObj) {
  if (!pNodeObj) {
    DeleteCompleteList(list);
    return;
  }
  if (pNodeObj->NodeType != SHOWFILE_NODE) {
    if (!pNodeObj->hHotSpots) pNodeObj->hHotSpots = CreateList();
    if (!pNodeObj->hHighLights) pNodeObj->hHighLights = CreateList();
  }
  ULONG Count = CountUpToTrailingEmpty(list);
  pNodeObj->pLinePtrs = static_cast<PSZ *>(calloc(Count + 1, sizeof(PSZ)));
  if (pNodeObj->pLinePtrs) {
    pNodeObj->MaxLines = Count + 1;
    // The lines before the trailing empty ones, then the first empty one when there is one.
    for (ULONG i = 0; i <= Count; i++) pNodeObj->pLinePtrs[i] = static_cast<PSZ>(RemoveFirstObj(list));
    for (ULONG i = 0; i < pNodeObj->MaxLines; i++) {
      if (!pNodeObj->pLinePtrs[i]) continue;
      ULONG Len = DisplayLength(pNodeObj, pNodeObj->pLinePtrs[i], i + 1);
      if (Len > pNodeObj->LongestLine) pNodeObj->LongestLine = Len;
    }
  }
  DeleteCompleteList(list);
  DropEmptyList(pNodeObj->hHotSpots);
  DropEmptyList(pNodeObj->hHighLights);
}
