// interning.cpp - interning of directories and file names, shared by the nodes that come from
// them. The lists are short (one entry per distinct place), so a linear walk is enough. Names
// compare exactly: on disk, case.txt and CASE.TXT are two files.
#include "viewer/model/interning.h"

#include <cstdlib>
#include <cstring>

#include "listhndl/listhndl.h"

ULONG hDirObjects = 0;
ULONG hFileObjects = 0;

namespace {

// DirObject and FileObject share one layout: a count and a name stored behind the record.
PSZ &NameField(DirObject *p) { return p->DirName; }
PSZ &NameField(FileObject *p) { return p->FileName; }

template <typename T>
T *FindInterned(ULONG hList, PCSZ pName) {
  for (auto *p = static_cast<T *>(Reset(hList)); p; p = static_cast<T *>(NextElement(hList)))
    if (strcmp(NameField(p), pName) == 0) return p;
  return nullptr;
}

template <typename T>
T *AddInterned(ULONG &hList, PCSZ pName) {
  if (!pName) return nullptr;
  if (!hList) hList = CreateList();
  if (!hList) return nullptr;
  if (T *pFound = FindInterned<T>(hList, pName)) {
    pFound->usecnt++;
    return pFound;
  }
  size_t Len = strlen(pName);
  auto *pNew = static_cast<T *>(malloc(sizeof(T) + Len + 1));
  if (!pNew) return nullptr;
  pNew->usecnt = 1;
  NameField(pNew) = reinterpret_cast<PSZ>(pNew + 1);
  memcpy(NameField(pNew), pName, Len + 1);
  AddToFront(hList, pNew);
  if (GetElement(hList, 1) != pNew) {  // the list had no memory for it
    free(pNew);
    return nullptr;
  }
  return pNew;
}

template <typename T>
void ReleaseInterned(ULONG hList, T *&pObj) {
  if (pObj && --pObj->usecnt <= 0) {
    RemoveObj2(hList, pObj);
    free(pObj);
  }
  pObj = nullptr;
}

}  // namespace

DirObject *AddDirToList(PCSZ pDir) { return AddInterned<DirObject>(hDirObjects, pDir); }

FileObject *AddFileToList(PCSZ pFile) { return AddInterned<FileObject>(hFileObjects, pFile); }

void TieDirFileToNode(NODEOBJECT *pNodeObj, PCSZ pDir, PCSZ pFile) {
  if (!pNodeObj) return;
  BreakDirFileNode(pNodeObj);  // a node tied again must not keep counting its old place
  pNodeObj->DirObj = AddDirToList(pDir);
  pNodeObj->FileObj = AddFileToList(pFile);
}

void BreakDirFileNode(NODEOBJECT *pNodeObj) {
  if (!pNodeObj) return;
  ReleaseInterned(hDirObjects, pNodeObj->DirObj);
  ReleaseInterned(hFileObjects, pNodeObj->FileObj);
}
