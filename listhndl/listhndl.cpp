// listhndl.cpp - placeholder bodies until the list operations are filled in.
#include "listhndl/listhndl.h"

ULONG CreateList(void) { return 0; }
USHORT DeleteCompleteList(ULONG hList) { return 0; }
USHORT DeleteListControlOnly(ULONG hList) { return 0; }
ULONG CreateShadowList(ULONG hList, PVOID *ppFirstObject) { return 0; }
ULONG GetRealList(ULONG hShadowList) { return 0; }
ULONG CreateCloneList(ULONG hList) { return 0; }
USHORT DeleteCloneList(ULONG hList) { return 1; }
void AddToFront(ULONG hList, PVOID pObject) {}
void AddToEnd(ULONG hList, PVOID pObject) {}
void InsertObj(ULONG hList, PVOID pObject, ULONG Position) {}
PVOID RemoveFirstObj(ULONG hList) { return 0; }
PVOID RemoveEndObj(ULONG hList) { return 0; }
LONG RemoveObj(ULONG hList, PVOID pKey, PFNREMOVECOMPARE fnt) { return 0; }
USHORT RemoveObj2(ULONG hList, PVOID pObject) { return 0; }
PVOID RemoveObj3(ULONG hList, ULONG ElemNum) { return 0; }
PVOID Reset(ULONG hList) { return 0; }
PVOID ResetToPos(ULONG hList, ULONG Position) { return 0; }
PVOID NextElement(ULONG hList) { return 0; }
PVOID PrevElement(ULONG hList) { return 0; }
PVOID GetElement(ULONG hList, ULONG ElementNumber) { return 0; }
PVOID RetrieveEnd(ULONG hList) { return 0; }
ULONG ListSize(ULONG hList) { return 0; }
ULONG ElementNumber(ULONG hList) { return 0; }
void SortList(ULONG hList, PFNSORTCOMPARE fnt) {}
void MergeLists(ULONG hTargetList, ULONG hSourceList, MergeOrderOptions MergeOrder) {}
