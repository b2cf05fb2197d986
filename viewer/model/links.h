// links.h - links and highlights marked in a node's text lines.
//
// A tilde or caret pair marks a link (a caret shows as a blank, so the line keeps its width),
// a backquote pair a highlight. In a link, ";;" starts a hidden part that is added to the
// target but not shown. Markers do not nest; a stretch without its closing marker runs to the
// end of the line. Columns and lengths count characters of the rewritten line.
#pragma once

#include "viewer/model/nodeobj.h"

// Rewrites pStr in place into its shown form and appends one HotSpotsText per marked stretch
// (row Row1) to the node's hHotSpots or hHighLights, which must exist. Targets are recorded
// whole, whatever their length. Returns the shown length in characters + 1.
ULONG LocateLinks(NODEOBJECT *pNodeObj, PSZ pStr, ULONG Row1);

// The first link with Row = row and Col <= col <= Col + Len, or null (also for a node without
// links). The node's own list cursor is not moved. Rows are taken whole, so a click beyond line
// 65535 of a long node still finds its own link.
HOTSPOTSTEXT *LinkLookUp(ULONG row, ULONG col, NODEOBJECT *pNodeObj);

// Walks the shadow list of a node's links from its first entry to the first link that holds
// pTheHS's position (same row, column within Col to Col + Len) and leaves the shadow there;
// when none does, the shadow ends on its last entry.
void SetToHotSpot(HOTSPOTSTEXT *pTheHS, ULONG hHotSpotsShadow);
