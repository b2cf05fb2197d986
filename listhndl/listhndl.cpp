// listhndl.cpp - lists, their cursors, shadows and clones.
//
// A list is a plain doubly linked chain of elements. Shadows share the chain and keep their
// own cursor plus a snapshot of count, head and tail taken at creation and at every Reset;
// they walk within that snapshot. Elements removed while shadows are open are therefore not
// freed at once but kept on the list's pRetired chain until the last shadow closes.
#include "listhndl/listhndl.h"

#include <cstdlib>

#include "listhndl/handletab.h"
#include "listhndl/listintl.h"

namespace {

// The count starts at 1 for the list itself, so at most 65534 shadows can be open at once.
constexpr USHORT MaxUseCount = 0xFFFF; // UseCount is 16 bits: no more shadows than that

ULONG FirstPosition(ULONG position) { return position == 0 ? 1 : position; }

PVOID ObjectOf(const NodeElement *pElement) { return pElement ? pElement->pObject : nullptr; }

// Only ordinary lists may be added to or removed from.
ListHandle *ChangeableList(ULONG hList) {
    // Shadows and clones come back as null, just as an unknown handle does, so callers need only
    // one test for all of these.
    ListHandle *pList = ListOf(hList);
    return (pList && pList->TypeOfList == ORDINARY_LIST) ? pList : nullptr;
}

// The element at position (1-based) of the list's own view; null when the chain is shorter.
NodeElement *ElementAt(const ListHandle *pList, ULONG position) {
    // For a shadow this is the snapshot's count, so elements appended since then are out of range.
    if (position > pList->usNumOfItems)
        return nullptr;
    NodeElement *pElement = pList->pHead;
    // The null test matters for shadows: removals since the snapshot can leave fewer reachable
    // elements than its count says.
    for (ULONG step = 1; step < position && pElement; ++step)
        pElement = pElement->pNext;
    return pElement;
}

// Follows pRetired, not pNext, and moves the chain's head on before each free, so a freed element
// is never read. Objects are not touched: they passed to whoever removed the elements.
void FreeRetired(ListHandle *pList) {
    while (NodeElement *pElement = pList->pRetired) {
        pList->pRetired = pElement->pRetired;
        std::free(pElement);
    }
}

// Inserts pNew after pAt, which is at position `position`.
void LinkAfter(ListHandle *pList, NodeElement *pAt, ULONG position, NodeElement *pNew) {
    pNew->pPrev = pAt;
    pNew->pNext = pAt->pNext;
    if (pAt->pNext)
        pAt->pNext->pPrev = pNew;
    else
        pList->pTail = pNew;
    pAt->pNext = pNew;
    // The new element takes position + 1, so a cursor beyond position shifts. With the cursor at
    // 3, inserting after 2 moves it to 4, while inserting after 3 leaves it at 3.
    if (pList->Index > position)
        ++pList->Index;
    ++pList->usNumOfItems;
}

// Zeroed memory already describes an empty list: null head, tail and cursor, Index 0, no retired
// elements. Callers still have to set UseCount.
ListHandle *NewControlRecord() {
    return static_cast<ListHandle *>(std::calloc(1, sizeof(ListHandle)));
}

// Gives a handle to a filled record; frees the record and returns 0 when none can be had.
ULONG PublishRecord(ListHandle *pList) {
    // Registration also writes hSelf, which later look-ups compare with the handle. On failure
    // pList is gone, so callers must not touch it again.
    ULONG hList = RegisterListRecord(pList);
    if (hList == 0)
        std::free(pList);
    return hList;
}

void DisposeRecord(ListHandle *pList) {
    // The handle must go first: releasing it reads hSelf from the record, which therefore still
    // has to be allocated.
    ReleaseListHandle(pList->hSelf);
    std::free(pList);
}

void CloseShadow(ListHandle *pShadow) {
    ListHandle *pReal = pShadow->pRealList;
    // Falling from 2 to 1 means the last shadow has closed, and no cursor can still stand on a
    // removed element. Falling from 3 to 2 keeps the retired chain, since another shadow may be on
    // it.
    if (--pReal->UseCount == 1)
        FreeRetired(pReal);
    DisposeRecord(pShadow);
}

// Common body of the delete calls. A shadow is only closed; any other list is emptied from the
// front and then loses its record, provided no shadow is open.
USHORT DeleteList(ULONG hList, bool freeObjects) {
    ListHandle *pList = ListOf(hList);
    if (!pList)
        return 0;
    // Must come before the emptying loop: a shadow's pHead points into its list's chain, which is
    // not the shadow's to free.
    if (pList->TypeOfList == SHADOW_LIST) {
        CloseShadow(pList);
        return 0;
    }
    if (pList->TypeOfList == CLONE_LIST) {
        // A clone's objects belong to the list it was made from. With shadows open it stays,
        // now as an ordinary list.
        freeObjects = false;
        pList->TypeOfList = ORDINARY_LIST;
    }
    // Open shadows point to this record and its elements, so both must stay. Past this test
    // UseCount is 1, and RetireElement frees each element at once.
    if (pList->UseCount != 1)
        return 1;
    for (ULONG left = pList->usNumOfItems; left > 0 && pList->pHead; --left) {
        NodeElement *pElement = pList->pHead;
        // The element removed is the head each time, so its position is 1 on every turn.
        AdjustIndex(pList, pElement, 1);
        PVOID pObject = RetireElement(pList, pElement);
        if (freeObjects && pObject)
            std::free(pObject);
    }
    FreeRetired(pList);
    DisposeRecord(pList);
    return 0;
}

// Unlinks before retiring, because retiring may free the element. The position must be the
// element's real one, or the cursor's Index goes wrong.
PVOID RemoveAt(ListHandle *pList, NodeElement *pElement, ULONG position) {
    AdjustIndex(pList, pElement, position);
    return RetireElement(pList, pElement);
}

// Keeps the two cursor fields in step: Index is 0 whenever there is no element. Callers can thus
// pass pHead with position 1 without testing for an empty list.
void SetCursor(ListHandle *pList, NodeElement *pElement, ULONG position) {
    pList->pIndexPos = pElement;
    pList->Index = pElement ? position : 0;
}

} // namespace

// ---- primitives shared with listsort.cpp ----

ListHandle *ListOf(ULONG hList) { return LookUpListRecord(hList); }

// Zeroing leaves all links null; the Link functions then set pNext and pPrev. Null when out of
// memory.
NodeElement *NewElement(PVOID pObject) {
    auto *pElement = static_cast<NodeElement *>(std::calloc(1, sizeof(NodeElement)));
    if (pElement)
        pElement->pObject = pObject;
    return pElement;
}

void LinkAtFront(ListHandle *pList, NodeElement *pNew) {
    pNew->pPrev = nullptr;
    pNew->pNext = pList->pHead;
    pNew->pRetired = nullptr;
    if (pList->pHead)
        pList->pHead->pPrev = pNew;
    else
        pList->pTail = pNew;
    pList->pHead = pNew;
    // The first element of an empty list becomes current. Otherwise the same element stays current
    // and its position grows by one, so Index 2 becomes 3.
    if (++pList->usNumOfItems == 1)
        SetCursor(pList, pNew, 1);
    else
        ++pList->Index;
}

void LinkAtEnd(ListHandle *pList, NodeElement *pNew) {
    pNew->pNext = nullptr;
    pNew->pPrev = pList->pTail;
    pNew->pRetired = nullptr;
    if (pList->pTail)
        pList->pTail->pNext = pNew;
    else
        pList->pHead = pNew;
    pList->pTail = pNew;
    if (++pList->usNumOfItems == 1)
        SetCursor(pList, pNew, 1);
}

// Unlinks pNode, which must be at position index, and corrects cursor and count. It does not free
// pNode or clear its own pNext and pPrev, so a shadow standing on it can still walk on.
// RetireElement has to follow, or the element leaks.
void AdjustIndex(ListHandle *pList, NodeElement *pNode, ULONG index) {
    NodeElement *pNext = pNode->pNext;
    NodeElement *pPrev = pNode->pPrev;
    if (pPrev)
        pPrev->pNext = pNext;
    else
        pList->pHead = pNext;
    if (pNext)
        pNext->pPrev = pPrev;
    else
        pList->pTail = pPrev;

    // Index changes only when the last element goes: removing current element 4 of 4 makes element
    // 3 current, while removing current element 2 of 4 leaves Index at 2 on the successor.
    if (pList->pIndexPos == pNode) {
        if (pNext)
            pList->pIndexPos = pNext; // the successor takes the same position
        else if (pPrev)
            SetCursor(pList, pPrev, pList->Index - 1);
        else
            SetCursor(pList, nullptr, 0);
    } else if (pList->Index > index) {
        // The current element itself stays: with the cursor at 4, removing element 2 makes it the
        // third.
        --pList->Index;
    }
    --pList->usNumOfItems;
}

// Ends the life of an element already unlinked by AdjustIndex. With shadows open it is parked
// through pRetired, a link of its own, so that pNext stays usable for them.
PVOID RetireElement(ListHandle *pList, NodeElement *pNode) {
    PVOID pObject = pNode->pObject;
    if (pList->UseCount > 1) {
        pNode->pRetired = pList->pRetired;
        pList->pRetired = pNode;
    } else {
        std::free(pNode);
    }
    return pObject;
}

// ---- creation and deletion ----

ULONG CreateList(void) {
    ListHandle *pList = NewControlRecord();
    if (!pList)
        return 0;
    pList->TypeOfList = ORDINARY_LIST;
    // DeleteList refuses any list whose UseCount is not 1, so a record left at the zero from
    // calloc could not be deleted.
    pList->UseCount = 1;
    return PublishRecord(pList);
}

USHORT DeleteCompleteList(ULONG hList) { return DeleteList(hList, true); }

USHORT DeleteListControlOnly(ULONG hList) { return DeleteList(hList, false); }

ULONG CreateShadowList(ULONG hList, PVOID *ppFirstObject) {
    if (ppFirstObject)
        *ppFirstObject = nullptr;
    ListHandle *pReal = ListOf(hList);
    if (!pReal)
        return 0;
    // Each shadow is tied directly to a real list here, so shadows never form chains and one step
    // is enough.
    while (pReal->pRealList)
        pReal = pReal->pRealList;
    // One more shadow would wrap the 16-bit count to 0.
    if (pReal->UseCount == MaxUseCount)
        return 0;
    ListHandle *pShadow = NewControlRecord();
    if (!pShadow)
        return 0;
    *pShadow = *pReal;
    // These fields must not keep the values copied from the list. Above all, the retired chain has
    // a single owner, the real list; hSelf is replaced when the record is published.
    pShadow->TypeOfList = SHADOW_LIST;
    pShadow->UseCount = 1;
    pShadow->pRealList = pReal;
    pShadow->pRetired = nullptr;
    SetCursor(pShadow, pShadow->pHead, 1);
    ULONG hShadow = PublishRecord(pShadow);
    if (hShadow == 0)
        return 0;
    // Counted only once the shadow has its handle, so a failure above leaves nothing to undo.
    ++pReal->UseCount;
    if (ppFirstObject)
        *ppFirstObject = ObjectOf(pShadow->pHead);
    return hShadow;
}

ULONG GetRealList(ULONG hShadowList) {
    ListHandle *pList = ListOf(hShadowList);
    if (!pList)
        return 0;
    return pList->pRealList ? pList->pRealList->hSelf : hShadowList;
}

ULONG CreateCloneList(ULONG hList) {
    ListHandle *pSource = ListOf(hList);
    if (!pSource)
        return 0;
    while (pSource->pRealList) // a clone of a shadow copies the list as it is now
        pSource = pSource->pRealList;
    ULONG hClone = CreateList();
    // Also covers a failed CreateList, since the handle 0 looks up to null.
    ListHandle *pClone = ListOf(hClone);
    if (!pClone)
        return 0;
    ULONG left = pSource->usNumOfItems;
    for (NodeElement *pElement = pSource->pHead; pElement && left > 0; pElement = pElement->pNext, --left) {
        NodeElement *pCopy = NewElement(pElement->pObject);
        if (!pCopy) {
            // The half-built clone is still an ordinary list without shadows, so this frees its
            // elements and record and leaves the objects with the source.
            DeleteListControlOnly(hClone);
            return 0;
        }
        LinkAtEnd(pClone, pCopy);
    }
    // Marked last, because from here on the adding and removing calls refuse the list.
    pClone->TypeOfList = CLONE_LIST;
    Reset(hClone);
    return hClone;
}

USHORT DeleteCloneList(ULONG hList) {
    if (!ListOf(hList))
        return 1;
    return DeleteListControlOnly(hList);
}

// ---- adding ----

void AddToFront(ULONG hList, PVOID pObject) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList)
        return;
    if (NodeElement *pNew = NewElement(pObject))
        LinkAtFront(pList, pNew);
}

void AddToEnd(ULONG hList, PVOID pObject) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList)
        return;
    if (NodeElement *pNew = NewElement(pObject))
        LinkAtEnd(pList, pNew);
}

void InsertObj(ULONG hList, PVOID pObject, ULONG Position) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList || !pObject)
        return;
    Position = FirstPosition(Position);
    // Null for an empty list or a position past the end; the new element is then appended, and in
    // an empty list LinkAtEnd also makes it current.
    NodeElement *pAt = ElementAt(pList, Position);
    NodeElement *pNew = NewElement(pObject);
    if (!pNew)
        return;
    if (pAt)
        LinkAfter(pList, pAt, Position, pNew);
    else
        LinkAtEnd(pList, pNew);
}

// ---- removing ----

PVOID RemoveFirstObj(ULONG hList) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList || !pList->pHead)
        return nullptr;
    return RemoveAt(pList, pList->pHead, 1);
}

PVOID RemoveEndObj(ULONG hList) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList || !pList->pTail)
        return nullptr;
    // The tail's position equals the count, so no walk is needed.
    return RemoveAt(pList, pList->pTail, pList->usNumOfItems);
}

LONG RemoveObj(ULONG hList, PVOID pKey, PFNREMOVECOMPARE fnt) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList || !fnt)
        return 0;
    // Counted along with the walk because RemoveAt needs the position to correct the cursor.
    ULONG position = 1;
    for (NodeElement *pElement = pList->pHead; pElement && pElement->pObject;
         pElement = pElement->pNext, ++position) {
        if (LONG rc = fnt(pKey, pElement->pObject)) {
            RemoveAt(pList, pElement, position);
            // The walk must stop here: the element may already be freed, so its pNext can't be
            // read.
            return rc;
        }
    }
    return 0;
}

USHORT RemoveObj2(ULONG hList, PVOID pObject) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList)
        return 0;
    ULONG position = 1;
    for (NodeElement *pElement = pList->pHead; pElement; pElement = pElement->pNext, ++position) {
        if (pElement->pObject == pObject) {
            RemoveAt(pList, pElement, position);
            return 1;
        }
    }
    return 0;
}

PVOID RemoveObj3(ULONG hList, ULONG ElemNum) {
    ListHandle *pList = ChangeableList(hList);
    if (!pList)
        return nullptr;
    ElemNum = FirstPosition(ElemNum);
    NodeElement *pElement = ElementAt(pList, ElemNum);
    return pElement ? RemoveAt(pList, pElement, ElemNum) : nullptr;
}

// ---- walking and reading ----

PVOID Reset(ULONG hList) {
    ListHandle *pList = ListOf(hList);
    if (!pList)
        return nullptr;
    // The real list is sure to exist, as it can't be deleted while a shadow is open. Taking count,
    // head and tail together keeps the shadow's view consistent.
    if (const ListHandle *pReal = pList->pRealList) {
        pList->usNumOfItems = pReal->usNumOfItems;
        pList->pHead = pReal->pHead;
        pList->pTail = pReal->pTail;
    }
    SetCursor(pList, pList->pHead, 1);
    return ObjectOf(pList->pHead);
}

PVOID ResetToPos(ULONG hList, ULONG Position) {
    // Comes first so that a shadow's count and head are fresh when ElementAt uses them.
    Reset(hList);
    ListHandle *pList = ListOf(hList);
    if (!pList)
        return nullptr;
    Position = FirstPosition(Position);
    NodeElement *pElement = ElementAt(pList, Position);
    if (!pElement)
        return nullptr;
    SetCursor(pList, pElement, Position);
    return pElement->pObject;
}

PVOID NextElement(ULONG hList) {
    ListHandle *pList = ListOf(hList);
    if (!pList || !pList->pIndexPos)
        return nullptr;
    // A shadow's chain may have grown since its snapshot: its count bounds the walk.
    if (pList->Index >= pList->usNumOfItems || !pList->pIndexPos->pNext)
        return nullptr;
    SetCursor(pList, pList->pIndexPos->pNext, pList->Index + 1);
    return pList->pIndexPos->pObject;
}

PVOID PrevElement(ULONG hList) {
    ListHandle *pList = ListOf(hList);
    if (!pList || !pList->pIndexPos)
        return nullptr;
    // The Index test bounds a shadow at its snapshot's start: elements added to the front since
    // then are linked before its first element but are not reached.
    if (pList->Index <= 1 || !pList->pIndexPos->pPrev)
        return nullptr;
    SetCursor(pList, pList->pIndexPos->pPrev, pList->Index - 1);
    return pList->pIndexPos->pObject;
}

PVOID GetElement(ULONG hList, ULONG ElementNumber) {
    ListHandle *pList = ListOf(hList);
    if (!pList)
        return nullptr;
    // On a shadow this reads the snapshot, so the answer can lag behind the list until the next
    // Reset.
    return ObjectOf(ElementAt(pList, FirstPosition(ElementNumber)));
}

PVOID RetrieveEnd(ULONG hList) {
    ListHandle *pList = ListOf(hList);
    return pList ? ObjectOf(pList->pTail) : nullptr;
}

PVOID WalkList(ULONG hList, PVOID *pWalk) {
    ListHandle *pList = ListOf(hList);
    if (!pList || !pWalk)
        return nullptr;
    // *pWalk holds the element returned last, not its object; null means the walk has not begun.
    auto *pDone = static_cast<NodeElement *>(*pWalk);
    NodeElement *pElement = pDone ? pDone->pNext : pList->pHead;
    if (pDone && pDone == pList->pTail)
        pElement = nullptr; // a shadow's view ends at its own last element
    if (!pElement)
        return nullptr;
    *pWalk = pElement;
    return pElement->pObject;
}

ULONG ListSize(ULONG hList) {
    ListHandle *pList = ListOf(hList);
    return pList ? pList->usNumOfItems : 0;
}

ULONG ElementNumber(ULONG hList) {
    ListHandle *pList = ListOf(hList);
    return pList ? pList->Index : 0;
}
