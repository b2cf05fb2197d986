// listintl.h - chain and cursor primitives shared by the List library's own files.
//
// Not part of the library's contract: callers use listhndl.h only.
#pragma once

#include "listhndl/listhndl.h"

// The record behind a handle of any kind; null for 0 or a deleted list.
ListHandle *ListOf(ULONG hList);

// A new element holding pObject, unlinked; null when out of memory.
NodeElement *NewElement(PVOID pObject);

// Link an unlinked element at the front or end of an ordinary list, applying the cursor rules.
void LinkAtFront(ListHandle *pList, NodeElement *pNew);
void LinkAtEnd(ListHandle *pList, NodeElement *pNew);

// Unlinks pNode, which is at 1-based position index, moves the cursor off it as the rules say
// and lowers the count. pNode keeps its own pNext and pPrev for shadows still standing on it.
void AdjustIndex(ListHandle *pList, NodeElement *pNode, ULONG index);

// Disposes of an unlinked element and returns its object: freed at once, or kept until the last
// shadow of the list closes, so that no shadow is left on freed memory.
PVOID RetireElement(ListHandle *pList, NodeElement *pNode);
