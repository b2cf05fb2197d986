// profile.h - the document's profile: default colours, named colour sets, the password and
// lookup files and the short-links switch, read once when the starting file is opened; and
// the making of new nodes, which take the profile's default colours.
//
// The profile is the starting file's name up to its first dot plus ".pro", beside it. A
// missing profile, password file or lookup file is silent: the defaults stay. What it sets
// goes into the document in force (viewer/model/document.h).
#pragma once

#include "common/filebuff.h"
#include "platform/pm/pm.h"
#include "viewer/model/document.h"
#include "viewer/model/nodeobj.h"

// A named colour set of the profile.
struct TypeDefinition {
  NodeObjectAttributes NOA;  // its colours
  PSZ TypeName;              // its name, trailing blanks included; stored with the record
};
using TYPE_DEFINITION = TypeDefinition;

// Loads the profile of the starting file pFileName found in pDirName (ending in a separator):
// resets the document's defaults, types, password list, lookup table and short links, then
// reads the profile when it can be opened. Shows nothing.
void GetProfile(PCSZ pDirName, PCSZ pFileName, HWND hwnd);

// Reads the lines of one group, applying its ;text() and ;cursor() lines to pNOA. Returns the
// line that ended the group (a new string the caller frees), or null at the end of the file.
PSZ ProcessGroup(PFILEBUFFERINFO pFBI, NODEOBJECTATTR *pNOA);

// pLine is a ";type()" line (taken over and freed): appends a new colour set named by its
// parameter, starting from the current defaults, and reads its group. Returns what
// ProcessGroup returned.
PSZ AddType(PSZ pLine, PFILEBUFFERINFO pFBI);

// Copies into pNOA the colours of the first type named pLine (leading blanks skipped, letter
// case ignored, trailing blanks significant). Unknown names change nothing.
void SetTypeDefintions(NODEOBJECTATTR *pNOA, PCSZ pLine);

// pLine is a ";pwfile()" line (taken over and freed): when the named file (relative to
// pDirName) opens, its lines (at most 255, empty ones included) replace the document's
// password list (hPassWords). Returns
// null. hwnd is not used.
PSZ ProcessPassWordFile(PSZ pLine, PCSZ pDirName, HWND hwnd);

// A new node named NodeName: UseCount 1, NodeType ORDINARY_NODE, the default colours, all
// else zero or null. Null when memory runs out. The caller owns it (DiscardNodeObject).
NODEOBJECT *NewNodeObject(PCSZ NodeName);

// Copies the profile's default colours into pNOA.
void SetNodeAttr(NODEOBJECTATTR *pNOA);
