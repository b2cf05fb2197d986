// icon.cpp - the viewer's icon: a dark page with cyan text lines and one yellow link.
#include "viewer/resources/qvres.h"

#include "viewer/window/menuids.h"

namespace {

// Holds the icon as XPM text: the first string gives 32 columns, 32 rows, 5 colours and 1
// character per pixel, then come 5 colour strings and 32 pixel rows. A change to the size or the
// palette must change that first string too. The letters are only keys into the palette: w is the
// black page, k its navy frame, and the dots are transparent.
const char *const IconXpm[] = {
    "32 32 5 1",
    ". c None",
    "k c #000080",
    "w c #000000",
    "c c #00FFFF",
    "y c #FFFF00",
    "................................",
    "................................",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwccccccccccccccccccccwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwccccccccccccccccccccwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwccyyyyyyyyyyyyccccccwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwccccccccccccccccccccwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwccccccccccccccccccccwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwccccccccccccccccccccwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "................................",
    "................................",
};

}  // namespace

// ID_QVPM is also the id of the menu and the accelerator table.
const ICONDEF QvpmIcon = {ID_QVPM, IconXpm};
