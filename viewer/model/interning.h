// interning.h - interning of the directories and files nodes come from.
//
// Each distinct directory and file name (compared exactly, as names on disk are) exists once,
// as a use-counted object in hDirObjects or hFileObjects; its count is the number of nodes
// that point at it, and it is freed as soon as that reaches 0.
#pragma once

#include "viewer/model/nodeobj.h"

extern ULONG hDirObjects;   // DirObject records, newest first; 0 until the first is made
extern ULONG hFileObjects;  // FileObject records, newest first; 0 until the first is made

// Ties the node to the interned pDir and pFile (either may be null: that field stays null).
void TieDirFileToNode(NODEOBJECT *pNodeObj, PCSZ pDir, PCSZ pFile);

// The object for pDir with its count raised by 1, or a new one with count 1 put at the front.
// Null when pDir is null or memory runs out.
DirObject *AddDirToList(PCSZ pDir);

// As AddDirToList, for a file name.
FileObject *AddFileToList(PCSZ pFile);

// Lowers the counts of the node's directory and file; an object that reaches 0 is removed
// and freed. The node's fields are set to null in every case. Null is accepted.
void BreakDirFileNode(NODEOBJECT *pNodeObj);
