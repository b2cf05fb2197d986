// clone.h - a further viewer window on the node a window shows.
//
// CloneWindow itself is declared with the other window commands (viewer/window/commands.h).
#pragma once

#include "viewer/window/windata.h"

// The WindowData of a clone of pSource: the same node (one more hold on it), font, cell, scroll
// position and link under the cursor; its own empty stacks, no search word, and its own copies
// of the table of contents and index targets. Null when pSource shows no node or memory runs
// out (nothing is then held).
WindowData *CloneWindowData(const WindowData *pSource);
