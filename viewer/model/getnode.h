// getnode.h - fetching nodes by name: the first node of the document, a node by file,
// directory and name, and the target of a ;file() tag.
#pragma once

#include <string>

#include "platform/pm/pm.h"
#include "viewer/model/nodeobj.h"

// Finds the starting file pCmdLine (with or without a directory), notes it in the document in
// force, loads the document's profile into it, and fetches and posts the file's first node. Returns it, or null after showing why
// there is none.
NODEOBJECT *GetFirstNode(PCSZ pCmdLine, HMQ hmq, HWND hwnd);

// GetFirstNode up to the fetch: finds the starting file, notes it in the document in force and
// loads its profile; Dir and File are where to fetch from and Name the first node's name.
// False after showing why the document cannot be opened.
bool OpenStartingFile(PCSZ pCmdLine, HWND hwnd, std::string &Dir, std::string &File, std::string &Name);

// Fetches the node pLinkStr (its whole name, whatever its length) from filename, looked for in
// dirname (may be null) and then along the search path, or from the file the lookup table
// names for it. The node is built, posted to hwnd in UM_NEWNODE and tied to its directory and
// file. Null when it was not found (shown, "Not Found"), its file was unreadable, or it was
// refused, unfinished or yielded no node.
NODEOBJECT *GetNode(PCSZ filename, PCSZ dirname, PCSZ pLinkStr, HMQ hmq, HWND hwnd);

// Fetches the node that pNF names (GetNode), then frees pNF when its DeleteReq is set.
// pNodeObj is not used. Returns what GetNode returned.
NODEOBJECT *FileFunc(NewFile *pNF, NODEOBJECT *pNodeObj, HMQ hmq, HWND hwnd);
