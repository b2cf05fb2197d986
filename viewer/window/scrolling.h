// scrolling.h - scrolling a window's node by line, page or slider, vertically and horizontally.
//
// Scroll bars carry 16-bit positions; a node longer than that is mapped onto the bar in
// proportion, so every line stays reachable and the slider stays in range.
#pragma once

#include "viewer/window/windata.h"

inline constexpr ULONG SliderMax = 32767;  // largest position a scroll bar is given

// Applies the scroll command in the high word of mp2 to CurRow (the slider position of
// SB_SLIDERPOSITION is the low word), updates the window and keeps the cursor on screen.
void VScroll(MPARAM mp1, MPARAM mp2, WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd);

// The same for CurCol.
void HScroll(MPARAM mp1, MPARAM mp2, WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd);

// Sizes a scroll bar for Total lines (or columns) with Visible shown, its slider at Pos.
void SetScrollBar(HWND hwndBar, ULONG Pos, ULONG Visible, ULONG Total);

// Moves a scroll bar's slider to show Pos of Total lines with Visible shown.
void SetSliderPos(HWND hwndBar, ULONG Pos, ULONG Visible, ULONG Total);

// The slider position that stands for Pos in a range of 0..Range, and back.
USHORT SliderFromPos(ULONG Pos, ULONG Range);
ULONG PosFromSlider(USHORT Slider, ULONG Range);
