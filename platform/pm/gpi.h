// gpi.h - graphics: presentation spaces, colour indices, fonts, text, boxes.
//
// A presentation space draws into the backing image of its window, inside WM_PAINT (clipped
// to the update region) and outside it alike. Coordinates are the window's pels, origin at
// the bottom left. Text is drawn on the character grid of a monospaced font: each character
// takes one cell of lAveCharWidth pels; with BM_OVERPAINT the cells are filled with the
// background colour first. Bytes are UTF-8 when the string decodes as UTF-8, otherwise each
// byte is one code page 850 character.
#pragma once

#include "platform/os/ostypes.h"
#include "platform/pm/pm.h"

// Colour indices, drawn in the 16-colour palette of the system.
inline constexpr LONG CLR_DEFAULT = -3;                  // foreground black, background white
inline constexpr LONG CLR_WHITE = -2;                    // FFFFFF
inline constexpr LONG CLR_BLACK = -1;                    // 000000
inline constexpr LONG CLR_BACKGROUND = 0;                // FFFFFF (window background)
inline constexpr LONG CLR_BLUE = 1;                      // 0000FF
inline constexpr LONG CLR_RED = 2;                       // FF0000
inline constexpr LONG CLR_PINK = 3;                      // FF00FF
inline constexpr LONG CLR_GREEN = 4;                     // 00FF00
inline constexpr LONG CLR_CYAN = 5;                      // 00FFFF
inline constexpr LONG CLR_YELLOW = 6;                    // FFFF00
inline constexpr LONG CLR_NEUTRAL = 7;                   // 000000 (default text)
inline constexpr LONG CLR_DARKGRAY = 8;                  // 808080
inline constexpr LONG CLR_DARKBLUE = 9;                  // 000080
inline constexpr LONG CLR_DARKRED = 10;                  // 800000
inline constexpr LONG CLR_DARKPINK = 11;                 // 800080
inline constexpr LONG CLR_DARKGREEN = 12;                // 008000
inline constexpr LONG CLR_DARKCYAN = 13;                 // 008080
inline constexpr LONG CLR_BROWN = 14;                    // 808000
inline constexpr LONG CLR_PALEGRAY = 15;                 // C0C0C0

// Background mix of text.
inline constexpr LONG BM_DEFAULT = 0;                    // as BM_LEAVEALONE
inline constexpr LONG BM_OVERPAINT = 2;                  // cells filled with the background colour
inline constexpr LONG BM_LEAVEALONE = 5;                 // only the glyphs are drawn

// GpiBox controls.
inline constexpr LONG DRO_FILL = 1;                      // fill with the foreground colour
inline constexpr LONG DRO_OUTLINE = 2;                   // outline in the foreground colour
inline constexpr LONG DRO_OUTLINEFILL = 3;               // both

// GpiCreatePS options (accepted; the layer always works in pels).
inline constexpr ULONG PU_PELS = 0x0008;                 // page units are pels
inline constexpr ULONG GPIF_DEFAULT = 0x0000;            // default format
inline constexpr ULONG GPIT_MICRO = 0x1000;              // micro presentation space
inline constexpr ULONG GPIA_ASSOC = 0x4000;              // associated with the device context

// Results.
inline constexpr LONG GPI_ERROR = 0;                     // call failed
inline constexpr LONG GPI_OK = 1;                        // call succeeded
inline constexpr LONG FONT_DEFAULT = 1;                  // GpiCreateLogFont: no match, default font used
inline constexpr LONG FONT_MATCH = 2;                    // GpiCreateLogFont: matched

// Font queries and records.
inline constexpr ULONG QF_PUBLIC = 0x0001;               // the system's fonts
inline constexpr ULONG QF_PRIVATE = 0x0002;              // the program's fonts (there are none)
inline constexpr USHORT FM_DEFN_OUTLINE = 0x0001;        // outline (scalable) font; ours are not
inline constexpr USHORT FM_DEFN_GENERIC = 0x0004;        // generic font
inline constexpr USHORT FM_TYPE_FIXED = 0x0001;          // fixed pitch
inline constexpr LONG LCID_DEFAULT = 0;                  // the default font of a presentation space
inline constexpr int FACESIZE = 32;                      // bytes of a face name with its NUL

// One size of one font family, as GpiQueryFonts lists it. Metrics are whole pels measured
// from the real font.
struct FONTMETRICS {
  char szFamilyname[FACESIZE];    // "System Monospaced", "System Vio" or "Courier"
  char szFacename[FACESIZE];      // the same name (the families have one face each)
  USHORT idRegistry;              // 0
  USHORT usCodePage;              // 850
  LONG lEmHeight;                 // pixel size of the font
  LONG lXHeight;                  // height of a small x
  LONG lMaxAscender;              // pels above the baseline
  LONG lMaxDescender;             // pels below the baseline
  LONG lInternalLeading;          // lMaxBaselineExt - lEmHeight, at least 0
  LONG lExternalLeading;          // 0
  LONG lAveCharWidth;             // width of one character cell
  LONG lMaxCharInc;               // the same (fixed pitch)
  LONG lMaxBaselineExt;           // height of one text row
  USHORT fsType;                  // FM_TYPE_FIXED
  USHORT fsDefn;                  // 0: not an outline font
  USHORT fsSelection;             // 0
  SHORT sNominalPointSize;        // lEmHeight * 10 (decipoints at 72 pels an inch)
  LONG lMatch;                    // identifies this family and size for FATTRS.lMatch
};
using PFONTMETRICS = FONTMETRICS *;

// A request for a logical font (GpiCreateLogFont).
struct FATTRS {
  USHORT usRecordLength;          // size of the record (any value is accepted)
  USHORT fsSelection;             // 0 (italic, bold ... are not offered)
  LONG lMatch;                    // nonzero: the FONTMETRICS with this lMatch, exactly
  char szFacename[FACESIZE];      // else: this family ...
  USHORT idRegistry;              // 0
  USHORT usCodePage;              // 0 or 850
  LONG lMaxBaselineExt;           // ... at this row height (0: the family's default size)
  LONG lAveCharWidth;             // ... and this cell width (0: any)
  USHORT fsType;                  // 0
  USHORT fsFontUse;               // 0
};
using PFATTRS = FATTRS *;

// Creates a presentation space drawing into the window of hdc (WinOpenWindowDC). psizl and
// flOptions are accepted as the platform passes them. Returns it, 0 for a bad device context.
HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizl, ULONG flOptions);

// Destroys a presentation space made by GpiCreatePS. TRUE or FALSE.
BOOL GpiDestroyPS(HPS hps);

// Copies the metrics of up to *pcFonts fonts whose family is pszFacename (case ignored; null:
// all families) into afm, each cbMetrics bytes apart, largest size first, and stores the count
// copied in *pcFonts. Returns how many fonts exist but were not copied (GPI_ALTERROR = -1 on
// a bad parameter). With *pcFonts = 0 the result is the number of fonts there are.
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG pcFonts, LONG cbMetrics,
                   PFONTMETRICS afm);
inline constexpr LONG GPI_ALTERROR = -1;                 // GpiQueryFonts: bad parameter

// Defines logical font lcid (1 to 254) of hps from *pfat. Returns FONT_MATCH, FONT_DEFAULT
// (no such font: the family's default size is used) or GPI_ERROR (bad lcid or parameter).
LONG GpiCreateLogFont(HPS hps, const void *pName, LONG lcid, const FATTRS *pfat);

// Selects logical font lcid (LCID_DEFAULT: the default font) for the text that follows.
BOOL GpiSetCharSet(HPS hps, LONG lcid);

// Copies the metrics of the selected font (cbMetrics bytes at most). TRUE or FALSE.
BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, PFONTMETRICS pfm);

// Foreground colour, background colour and background mix of the text and boxes that follow.
BOOL GpiSetColor(HPS hps, LONG lColor);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryColor(HPS hps);
LONG GpiQueryBackColor(HPS hps);

// Draws cch bytes of pch with the baseline of the first cell's left edge at *pptl; the current
// position moves to the end of the text. Returns GPI_OK or GPI_ERROR.
LONG GpiCharStringAt(HPS hps, PPOINTL pptl, LONG cch, PCSZ pch);

// Sets the current position. TRUE or FALSE.
BOOL GpiMove(HPS hps, PPOINTL pptl);

// A box from the current position to the corner *pptl, both corners included, drawn as
// lControl says, its corners rounded by an ellipse lHRound wide and lVRound high (0: square).
// Returns GPI_OK or GPI_ERROR.
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptl, LONG lHRound, LONG lVRound);

// The RGB value (0xRRGGBB) that a colour index is drawn in; black for an unknown index.
ULONG GpiQueryRGBColorOfIndex(LONG lColor);
