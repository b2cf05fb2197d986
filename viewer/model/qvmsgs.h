// qvmsgs.h - the viewer's own window messages.
//
// Strings carried in mp1 are allocated by the sender and freed by the receiver; so is a
// NewFile carried by UM_FILE when its DeleteReq is set. UM_NEWNODE hands the node itself over.
#pragma once

#include "platform/pm/pm.h"

inline constexpr ULONG UM_ACTION = WM_USER + 0;       // mp1: action codes (string)
inline constexpr ULONG UM_FILE = WM_USER + 4;         // mp2: NewFile of a ;file() target
inline constexpr ULONG UM_PMSHELL = WM_USER + 6;      // mp1: program to start beside the viewer
inline constexpr ULONG UM_RETURN = WM_USER + 9;       // mp1: node to go back to
inline constexpr ULONG UM_SHELL = WM_USER + 11;       // mp1: command line to run and wait for
inline constexpr ULONG UM_NEWNODE = WM_USER + 17;     // mp2: the finished NodeObject
inline constexpr ULONG UM_FOLLOWLINK = WM_USER + 19;  // mp1: link text inside the shown node
inline constexpr ULONG UM_PRINTCOUNT = WM_USER + 20;  // Print All: nodes printed so far
inline constexpr ULONG UM_SETFONT = WM_USER + 21;     // font dialog: apply the chosen font
inline constexpr ULONG UM_PRINTDONE = WM_USER + 22;   // Print All: the walk has ended
