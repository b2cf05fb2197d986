// nodeuse.cpp - the use count of a node and its release by the last holder.
#include "viewer/model/nodeuse.h"

#include <cstdlib>

#include "common/linktarg.h"
#include "listhndl/listhndl.h"
#include "viewer/model/interning.h"

// A holder count keeps a node alive: taking hold raises it, letting go lowers it. The release that
// finds it at 1 or 0 passes the node to the discard, which frees it without looking at the count.
BOOL UseNodeObject(NODEOBJECT *pNodeObj) {
  if (!pNodeObj || pNodeObj->UseCount == 0xFFFF) return FALSE;
  pNodeObj->UseCount++;
  return TRUE;
}

BOOL ReleaseNodeObject(NODEOBJECT *pNodeObj) {
  if (!pNodeObj) return FALSE;
  if (pNodeObj->UseCount > 1) {
    pNodeObj->UseCount--;
    return FALSE;
  }
  DiscardNodeObject(pNodeObj);
  return TRUE;
}

void DiscardNodeObject(NODEOBJECT *pNodeObj) {
  if (!pNodeObj) return;
  free(pNodeObj->Title);
  if (pNodeObj->pLinePtrs)
    for (ULONG i = 0; i < pNodeObj->MaxLines; i++) free(pNodeObj->pLinePtrs[i]);
  free(pNodeObj->pLinePtrs);
  DeleteCompleteList(pNodeObj->hHotSpots);
  DeleteCompleteList(pNodeObj->hHighLights);
  FreeNewFile(pNodeObj->pIndex);
  FreeNewFile(pNodeObj->pToc);
  free(pNodeObj->pLastUpDate);
  BreakDirFileNode(pNodeObj);
  // The node's name lies in the same block as the record, so it goes here too.
  free(pNodeObj);
}
