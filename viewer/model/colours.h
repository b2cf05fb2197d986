// colours.h - colour names, colour settings of text and cursor, and the small number reader.
//
// A colour setting is a line of blank-separated words; a word that begins with a colour key
// ("fg=", "bg=", "hfg=", "hbg=", "hilite=", letter case ignored) sets one colour from the
// name that follows the key. Other words, the tag keyword itself included, are passed over.
#pragma once

#include "viewer/model/nodeobj.h"

// The colour set every node starts with until a profile changes it.
inline constexpr NodeObjectAttributes DefaultColours = {
    5,   // RegFgClr: light cyan
    -1,  // RegBgClr: black
    6,   // LinkFgClr: yellow
    -1,  // LinkBgClr: black
    -1,  // CursorFgClr: black (on yellow, 19.6:1: every default pair reads at 4.5:1 or more)
    6,   // CursorBgClr: yellow
    -2,  // HighFgClr: white
};

// The contrast of two colours (0xRRGGBB) as the ratio of their relative luminances, 1 to 21.
double ContrastRatio(ULONG Rgb1, ULONG Rgb2);

// Black or white, whichever contrasts more with the colour index Background: an outline drawn
// on it is always seen.
LONG ContrastingColour(LONG Background);

// The colour index named at ptr2char ("lblue", "Red" ...), chosen by its first letters and
// compared over the name's own length only ("bluegreen" is blue). Unknown names and null give
// black (-1).
LONG Color2Long(PCSZ ptr2char);

// Applies the text keys (fg, bg: ordinary text; hfg, hbg: links; hilite: highlights) found in
// Sptr to pNOA. Keys not given keep their values; a key given twice takes the later value.
void SetTextDef(NODEOBJECTATTR *pNOA, PCSZ Sptr);

// Applies the cursor keys (fg, bg) found in Sptr to pNOA; the other keys are ignored.
void SetCursorDef(NODEOBJECTATTR *pNOA, PCSZ Sptr);

// ;box() settings have no effect: does nothing.
void SetBoxDef(NODEOBJECTATTR *pNOA, PCSZ Sptr);

// The value of at most two decimal digits at ptr2char, 0-99; 0 when the first character is
// not a digit (or ptr2char is null). A third digit is not read.
USHORT CharToInt(PCSZ ptr2char);
