// msgbox.h - the viewer's one message box and its frame titles, both with the product prefix.
#pragma once

#include "platform/pm/pm.h"

inline constexpr ULONG MaxFunctionChars = 56;  // longest function part of a caption
inline constexpr ULONG MaxTitleChars = 241;    // longest node title in a frame title

// Shows pMsg in a modal error box owned by hwndClient (HWND_DESKTOP before any window exists)
// with the caption "Quorvane/PM", " - " and pFunctionStr when given, then " - Error ".
// Returns when OK is pressed; does nothing for a null pMsg.
void DisplayError(PCSZ pMsg, HWND hwndClient, PCSZ pFunctionStr);

// Sets the frame's title to "Quorvane/PM - " followed by pTitle (null: the prefix alone).
// Longer titles are cut at MaxTitleChars characters.
void SetWindowText(HWND hFrame, PCSZ pTitle);
