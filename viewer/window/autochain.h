// autochain.h - what one reader's action sets off by itself, counted and remembered per window.
//
// A reader's key, click, command or scroll starts a chain; the fetches that follow without the
// reader (file-tag hops, links that an action string follows) belong to it. A chain that comes
// back to a directory, file and node it has fetched already, or goes on for more than
// AutoChainMax fetches, is stopped with a message that names the circle or the last node.
//
//   ChainSeeMessage   a message reaches the window: a reader's starts a new chain
//   ChainActionPosted an action string posted a message that belongs to the running chain
//   ChainFetch        a fetch is about to start: go on, or stop with the message
//   ChainForget       the window is gone
#pragma once

#include "viewer/window/modelapi.h"

inline constexpr ULONG AutoChainMax = 64;  // fetches one reader's action may set off

void ChainSeeMessage(HWND hwnd, ULONG msg);
void ChainActionPosted(HWND hwnd);
// TRUE to fetch node pNode of pFile in pDir (either may be null); FALSE when the fetch would
// close a circle or pass AutoChainMax: the message has been shown and nothing is fetched.
BOOL ChainFetch(HWND hwnd, PCSZ pDir, PCSZ pFile, PCSZ pNode);
void ChainForget(HWND hwnd);
