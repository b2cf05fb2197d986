// listsort.cpp - sorting a list's objects in place and merging one list into another.
//
// Sorting moves object pointers between the existing elements, so cursors and shadows keep
// standing on the same elements and see the new order at once. The sort is a bounded merge
// sort of the pointers: it never reads outside its arrays, whatever the comparison returns.
#include "listhndl/listhndl.h"

#include <algorithm>
#include <vector>

#include "listhndl/listintl.h"

namespace {

// Merges the sorted runs [lo, mid) and [mid, hi) of from into to.
void MergeRuns(const std::vector<PVOID> &from, std::vector<PVOID> &to, std::size_t lo,
               std::size_t mid, std::size_t hi, PFNSORTCOMPARE fnt) {
    std::size_t left = lo, right = mid, out = lo;
    while (left < mid && right < hi) {
        // Take from the right run only when it sorts strictly first: equal objects keep order.
        if (fnt(&from[right], &from[left]) < 0)
            to[out++] = from[right++];
        else
            to[out++] = from[left++];
    }
    while (left < mid)
        to[out++] = from[left++];
    while (right < hi)
        to[out++] = from[right++];
}

// Bottom-up merge sort; false when memory for the work array cannot be had.
bool SortPointers(std::vector<PVOID> &objects, PFNSORTCOMPARE fnt) {
    std::vector<PVOID> work;
    try {
        work.resize(objects.size());
    } catch (...) {
        return false;
    }
    const std::size_t n = objects.size();
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            std::size_t mid = std::min(lo + width, n);
            std::size_t hi = std::min(lo + 2 * width, n);
            MergeRuns(objects, work, lo, mid, hi, fnt);
        }
        objects.swap(work);
    }
    return true;
}

// Takes the source's first or last element and adds it at the target's front or end. With no
// shadow on the source the element itself moves; otherwise the target gets a new element and
// the old one is kept for the shadows. False when that new element cannot be had.
bool MoveOneElement(ListHandle *pTarget, ListHandle *pSource, bool fromFront, bool toFront) {
    NodeElement *pElement = fromFront ? pSource->pHead : pSource->pTail;
    NodeElement *pMoved = pSource->UseCount == 1 ? pElement : NewElement(pElement->pObject);
    if (!pMoved)
        return false;
    AdjustIndex(pSource, pElement, fromFront ? 1 : pSource->usNumOfItems);
    if (pMoved != pElement)
        RetireElement(pSource, pElement);
    if (toFront)
        LinkAtFront(pTarget, pMoved);
    else
        LinkAtEnd(pTarget, pMoved);
    return true;
}

} // namespace

void SortList(ULONG hList, PFNSORTCOMPARE fnt) {
    if (!fnt)
        return;
    Reset(hList); // a shadow sorts its list as the list is now
    ListHandle *pList = ListOf(hList);
    if (!pList || pList->usNumOfItems == 0)
        return;
    std::vector<PVOID> objects;
    try {
        objects.reserve(pList->usNumOfItems);
    } catch (...) {
        return;
    }
    NodeElement *pLast = nullptr;
    for (NodeElement *pElement = pList->pHead; pElement && objects.size() < pList->usNumOfItems;
         pElement = pElement->pNext) {
        objects.push_back(pElement->pObject);
        pLast = pElement;
    }
    if (objects.empty() || !SortPointers(objects, fnt))
        return;
    NodeElement *pElement = pList->pHead;
    for (PVOID pObject : objects) {
        pElement->pObject = pObject;
        pElement = pElement->pNext;
    }
    // The filling walk ends on the last element; callers Reset before walking.
    pList->pIndexPos = pLast;
    pList->Index = static_cast<ULONG>(objects.size());
}

void MergeLists(ULONG hTargetList, ULONG hSourceList, MergeOrderOptions MergeOrder) {
    ListHandle *pTarget = ListOf(hTargetList);
    ListHandle *pSource = ListOf(hSourceList);
    if (!pTarget || !pSource || pTarget == pSource || pTarget->TypeOfList != ORDINARY_LIST)
        return;
    if (MergeOrder > END_TO_END)
        return;
    const bool fromFront = MergeOrder == FRONT_TO_FRONT || MergeOrder == FRONT_TO_END;
    const bool toFront = MergeOrder == FRONT_TO_FRONT || MergeOrder == END_TO_FRONT;
    if (pSource->TypeOfList == ORDINARY_LIST) {
        while (pSource->usNumOfItems > 0) {
            if (!MoveOneElement(pTarget, pSource, fromFront, toFront))
                return; // out of memory: the rest stays in the source, which is kept
        }
    }
    DeleteListControlOnly(hSourceList);
}
