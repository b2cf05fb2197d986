// fonts.h - the three font families of the viewer, the choice of a size and the character cell.
//
// The families are listed once, by the first window, and shared by every window: a window's
// pfm points into one of these tables. Larger sizes come first in each table.
#pragma once

#include "viewer/window/windata.h"

extern FONTMETRICS *pfmMonospaced;  // sizes of "System Monospaced"; null until the first window
extern USHORT NumofMonospaced;
extern FONTMETRICS *pfmSystemVio;   // sizes of "System Vio"; null when not installed
extern USHORT NumofSystemVio;
extern FONTMETRICS *pfmCourier;     // sizes of "Courier"; null when not installed
extern USHORT NumofCourier;

inline constexpr const char *FontMonospacedName = "System Monospaced";
inline constexpr const char *FontSystemVioName = "System Vio";
inline constexpr const char *FontCourierName = "Courier";
inline constexpr const char *NoMonoFontsMsg = "System Monospaced Fonts are required for this program";

// The public, non-outline fonts whose face name is pFacename (any case), in the platform's
// order, as a new malloc'ed array; the count goes to *pNumOf. Null (count 0) when none.
FONTMETRICS *GetSpecificFont(HPS hps, USHORT *pNumOf, PCSZ pFacename);

// Creates logical font lcid in hps matching pfm exactly; returns the last error code.
ERRORID CreateFont(const FONTMETRICS *pfm, HPS hps, SHORT Attributes, LONG lcid);

// Measures the font selected in hps into *pCh.
void CharSize(HPS hps, CharDim *pCh);

// Makes pfm logical font 1 of hps, selects it and measures it into *pCh. Nothing for a null pfm.
void SelectWindowFont(HPS hps, const FONTMETRICS *pfm, CharDim *pCh);

// The blank strip left of the text's first column, in pels: half a cell and a little, so that
// the text does not touch the window's edge at any size.
inline USHORT TextMargin(USHORT xChar) { return static_cast<USHORT>(xChar / 2 + 4); }

// Rows a client height holds (a partly shown last row counts) and whole columns of a width
// (the text margin left aside).
USHORT ScreenRows(SHORT cyClient, USHORT yChar);
// Rows a client height shows whole (at least one).
USHORT WholeScreenRows(SHORT cyClient, USHORT yChar);
USHORT ScreenCols(SHORT cxClient, USHORT xChar);

// Chooses the largest System Monospaced size at which all of pNodeObj's lines fit the window's
// height and its longest line the width, never one below the default size (a longer node
// scrolls); selects it and stores pfm, Ch, NumScreenRows and NumScreenCols in pWinData.
void AutoSizeFonts(HPS hps, WindowData *pWinData, const NODEOBJECT *pNodeObj, HWND hwnd);

// Fills the three tables (first window only). FALSE when System Monospaced has no size.
BOOL BuildFontTables(HPS hps);

// The default size: the System Monospaced size whose line is nearest ComfortableLine pels (the
// larger of two as near). Null when the family has no size.
inline constexpr LONG ComfortableLine = 18;
FONTMETRICS *DefaultMonospacedSize(void);

// The start-up choice: the saved family's first size whose metrics equal the saved pair; else
// AutoSize on the default size. *pFont gets the family in force. Null only when System
// Monospaced has no size.
FONTMETRICS *ChooseStartFont(BYTE SavedFont, LONG lAveCharWidth, LONG lMaxBaselineExt, BYTE *pFont);
