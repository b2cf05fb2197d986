// listhndl.h - the List library: doubly linked lists of caller objects behind 32-bit handles.
//
// Every collection of the system is one of these lists. A list holds untyped, non-null object
// pointers that the caller owns (malloc blocks when the list is ever deleted with
// DeleteCompleteList, which releases them with free). Each list has one cursor, the current
// element, moved by the walking operations. Positions count from 1; a position of 0 is
// taken as 1. Every operation accepts the handle 0 (and a handle of a deleted list) and then
// does nothing and returns 0 or null; DeleteCloneList returns 1 for it.
//
// Three kinds of list:
//   ordinary - made by CreateList; the only kind that can be added to or removed from.
//   shadow   - a second cursor over an ordinary (or clone) list's elements; see CreateShadowList.
//   clone    - a read-only copy of a list's sequence sharing its objects; see CreateCloneList.
//
// Cursor rules of an ordinary list (n elements, current position i):
//   - adding to an empty list makes the new element current (position 1);
//   - AddToFront keeps the same element current (its position grows by 1);
//   - AddToEnd leaves the cursor alone;
//   - InsertObj after position p moves the cursor's position up by 1 when i > p;
//   - removing the current element makes its successor current (same position), or its
//     predecessor when it was the last, or none when the list is now empty;
//   - removing an element before the current one lowers the position by 1; removing one after
//     it changes nothing.
// A cursor therefore always stays on a live element of its own list; it is 0 only when the
// list is empty.
//
// No locks and no shared mutable state beyond the handle table: a list, with its shadows,
// must be used by one thread at a time; different lists may be used by different threads.
#pragma once

#include "platform/os/ostypes.h"

// One element of a list's chain.
struct NodeElement {
    NodeElement *pNext;    // following element, null for the last
    NodeElement *pPrev;    // preceding element, null for the first
    PVOID pObject;         // the caller's object; never copied or interpreted
    NodeElement *pRetired; // chain of elements removed while shadows were open (internal)
};
using PNODEELEMENT = NodeElement *;

// Kinds of list (ListHandle::TypeOfList).
inline constexpr USHORT ORDINARY_LIST = 0; // made by CreateList
inline constexpr USHORT SHADOW_LIST = 1;   // made by CreateShadowList
inline constexpr USHORT CLONE_LIST = 2;    // made by CreateCloneList

// The control record that a handle stands for.
struct ListHandle {
    USHORT TypeOfList;      // ORDINARY_LIST, SHADOW_LIST or CLONE_LIST
    ULONG usNumOfItems;     // element count (a shadow: as at its creation or last Reset)
    ULONG Index;            // 1-based position of the current element; 0 when none
    USHORT UseCount;        // 1 for the list itself plus 1 per open shadow; a shadow has 1
    NodeElement *pHead;     // first element, null when empty
    NodeElement *pTail;     // last element, null when empty
    NodeElement *pIndexPos; // the current element, null when none
    ListHandle *pRealList;  // a shadow's list; null for the other kinds
    NodeElement *pRetired;  // removed elements kept alive for open shadows (internal)
    ULONG hSelf;            // the handle of this record (internal)
};
using PLISTHANDLE = ListHandle *;

// Order argument of MergeLists.
enum MergeOrderOptions : ULONG {
    FRONT_TO_FRONT = 0, // source's first objects go to the target's front: reversed, ahead
    FRONT_TO_END = 1,   // source's first objects go to the target's end: same order, after
    END_TO_FRONT = 2,   // source's last objects go to the target's front: same order, ahead
    END_TO_END = 3      // source's last objects go to the target's end: reversed, after
};

// SortList comparison: each argument points to a slot holding an object pointer; negative,
// zero or positive as the first object sorts before, equal to or after the second.
using PFNSORTCOMPARE = LONG (*)(const void *pSlot1, const void *pSlot2);

// RemoveObj comparison: the caller's key first, the element's object second; non-zero means
// "this is the element", and that value becomes RemoveObj's result.
using PFNREMOVECOMPARE = LONG (*)(PVOID pKey, PVOID pObject);

// ---- Creation and deletion -------------------------------------------------------------

// A new empty ordinary list; 0 when memory (or the handle table) is exhausted.
ULONG CreateList(void);

// Deletes an ordinary list with its elements and frees every non-null object with free.
// 0 = deleted (or handle 0); 1 = nothing done because shadows of the list are open.
// On a shadow: closes the shadow only (objects untouched), 0. On a clone: as DeleteCloneList.
USHORT DeleteCompleteList(ULONG hList);

// As DeleteCompleteList, but the objects are not freed: they stay the caller's.
USHORT DeleteListControlOnly(ULONG hList);

// Opens a shadow on hList (a shadow of a shadow shadows the same list), its cursor on the
// first element; stores the first object (null when empty) through ppFirstObject when given.
// Until the shadow is Reset it walks from the first element and with the count it saw when it
// was opened: elements added to the list meanwhile may or may not be reached, and elements
// removed meanwhile stay readable (their objects then belong to whoever removed them). After
// Reset it sees the list exactly as it is. 0 (and null stored) when out of memory or hList is 0.
ULONG CreateShadowList(ULONG hList, PVOID *ppFirstObject);

// The list a shadow shadows; any other handle is returned as it is.
ULONG GetRealList(ULONG hShadowList);

// A new clone: its own elements, in hList's current order, pointing to hList's objects; its
// sequence does not follow later changes of hList. Cursor on the first element.
// 0 when out of memory or hList is 0.
ULONG CreateCloneList(ULONG hList);

// Frees a clone's elements and control record, not the objects. 0 = deleted; 1 = handle 0,
// or shadows of the clone are open (it then stays, as an ordinary list).
USHORT DeleteCloneList(ULONG hList);

// ---- Adding (ordinary lists only; nothing happens on other kinds or out of memory) -------

// Adds pObject as the new first element.
void AddToFront(ULONG hList, PVOID pObject);

// Adds pObject as the new last element.
void AddToEnd(ULONG hList, PVOID pObject);

// Adds pObject right after the element at Position; appends when Position is past the end or
// the list is empty. A null object is refused.
void InsertObj(ULONG hList, PVOID pObject, ULONG Position);

// ---- Removing (ordinary lists only; the object passes back to the caller) ----------------

// Removes the first element; its object, or null when empty.
PVOID RemoveFirstObj(ULONG hList);

// Removes the last element; its object, or null when empty.
PVOID RemoveEndObj(ULONG hList);

// Removes the first element, walking from the front, for which fnt(pKey, object) is non-zero
// and returns that value; 0 when none matched (the walk also stops at a null object).
LONG RemoveObj(ULONG hList, PVOID pKey, PFNREMOVECOMPARE fnt);

// Removes the first element holding exactly the pointer pObject; 1 when removed, 0 when not.
USHORT RemoveObj2(ULONG hList, PVOID pObject);

// Removes the element at position ElemNum and returns its object; null when there is none.
PVOID RemoveObj3(ULONG hList, ULONG ElemNum);

// ---- Walking and reading (every kind of list) --------------------------------------------
//
// The usual walk: p = Reset(h); while (p) { use p; p = NextElement(h); }. The walk ends with
// the cursor still on the last element. A shadow's cursor is independent of its list's.

// Makes the first element current and returns its object (null when empty). A shadow first
// takes its list's count, first and last element anew.
PVOID Reset(ULONG hList);

// Reset, then moves to Position and returns its object; null when the list is shorter (the
// cursor is then left where Reset put it).
PVOID ResetToPos(ULONG hList, ULONG Position);

// Moves one element forward and returns its object; null at the last element (the cursor
// stays there) or when empty.
PVOID NextElement(ULONG hList);

// Moves one element back and returns its object; null at the first element (the cursor stays
// there) or when empty.
PVOID PrevElement(ULONG hList);

// The object at ElementNumber, cursor untouched; null when the list is shorter or empty.
PVOID GetElement(ULONG hList, ULONG ElementNumber);

// The object of the last element, cursor untouched; null when empty.
PVOID RetrieveEnd(ULONG hList);

// Reads a list from the front without touching any cursor or count, so that several threads
// may read a list that nobody changes meanwhile (the search path, the lookup table). Start with
// *pWalk = nullptr; each call returns the next object and advances *pWalk; null after the
// last. *pWalk is only valid while the list is not changed.
PVOID WalkList(ULONG hList, PVOID *pWalk);

// The number of elements (a shadow: as at its creation or last Reset).
ULONG ListSize(ULONG hList);

// The position of the current element; 0 when there is none.
ULONG ElementNumber(ULONG hList);

// ---- Sorting and merging -----------------------------------------------------------------

// Reorders the objects by fnt (equal objects in no defined order); the elements stay, their
// objects move. The cursor is left on the last element: Reset before walking. Sorting a shadow
// sorts its list, and every shadow of it sees the new order at once. Out of memory: unchanged.
void SortList(ULONG hList, PFNSORTCOMPARE fnt);

// Moves every object of hSourceList into hTargetList in MergeOrder, then deletes the source
// (its handle is invalid afterwards, unless shadows of it are open: it then stays, empty).
// A shadow or clone source gives up nothing and is only deleted.
// Nothing at all happens (the source keeps its objects) when either handle is 0, the target is
// not an ordinary list, both are the same list, or MergeOrder is not one of the four.
void MergeLists(ULONG hTargetList, ULONG hSourceList, MergeOrderOptions MergeOrder);
