// nodeobj.h - a built node and the records it points to: colours, links and highlights, and
// the interned directory and file it came from.
//
// Every record here is one malloc block; a string "stored with the record" lives in the same
// block, right after the fixed fields, so one free releases both. Rows of links count from 1,
// columns from 0; columns and lengths count characters (UTF-8 lines decode as UTF-8, other
// lines are one code page 850 character per byte).
#pragma once

#include "common/linktarg.h"
#include "platform/os/ostypes.h"

// The seven colour indices of a node (values of gpi.h's CLR_* palette).
struct NodeObjectAttributes {
  LONG RegFgClr;     // ordinary text, foreground
  LONG RegBgClr;     // ordinary text, background
  LONG LinkFgClr;    // link text, foreground
  LONG LinkBgClr;    // link text, background
  LONG CursorFgClr;  // the link under the hotspot cursor, foreground
  LONG CursorBgClr;  // the link under the hotspot cursor, background
  LONG HighFgClr;    // highlighted words, foreground (on the ordinary background)
};
using NODEOBJECTATTR = NodeObjectAttributes;
using PNODEOBJECTATTR = NodeObjectAttributes *;

// One link or highlight of a node.
struct HotSpotsText {
  ULONG Row;     // line number within the node, from 1
  USHORT Col;    // column of the first shown character, from 0
  USHORT Len;    // characters shown
  PSZ HotSpot;   // target text (link) or shown text (highlight); stored with the record
};
using HOTSPOTSTEXT = HotSpotsText;
using PHOTSPOTSTEXT = HotSpotsText *;

// An interned directory, shared by every node found in it.
struct DirObject {
  LONG usecnt;   // nodes tied to it
  PSZ DirName;   // the directory, ending in a separator; stored with the record
};
using DIROBJECT = DirObject;

// An interned bare file name, shared by every node read from it.
struct FileObject {
  LONG usecnt;   // nodes tied to it
  PSZ FileName;  // the bare file name; stored with the record
};
using FILEOBJECT = FileObject;

// Kinds of node (NodeObject::NodeType).
inline constexpr BYTE ORDINARY_NODE = 1;   // text with links
inline constexpr BYTE SHOWFILE_NODE = 3;   // another file's text, shown without link processing
inline constexpr BYTE HELP_NODE = 4;       // a node of the viewer's help (set by the window)

// A built node.
struct NodeObject {
  PSZ Title;                 // shown title; owned
  USHORT UseCount;           // windows that show or stack the node; 1 when created
  ULONG LongestLine;         // one more than the longest display line, in characters
  ULONG MaxLines;            // entries in pLinePtrs
  PSZ *pLinePtrs;            // display lines, markup removed; owned; only the last may be null
  DirObject *DirObj;         // interned directory of the node's file; shared; null until tied
  FileObject *FileObj;       // interned name of the node's file; shared; null until tied
  NodeObjectAttributes NOA;  // the node's colours
  ULONG hHotSpots;           // links (HotSpotsText) in text order; 0 when none
  ULONG hHighLights;         // highlights (HotSpotsText) in text order; 0 when none
  BYTE EditSecLvl;           // edit level 0-99; 0 = none set
  BYTE ViewSecLvl;           // view level 0-99; 0 = none set
  BYTE NodeType;             // ORDINARY_NODE, SHOWFILE_NODE or HELP_NODE
  NewFile *pIndex;           // ;indxf() target or null; owned
  NewFile *pToc;             // ;toc() target or null; owned
  PSZ pLastUpDate;           // ;lastupdate() text or null; owned
  PSZ FullNodeName;          // the full name as the link spelled it; stored with the record
};
using NODEOBJECT = NodeObject;
using PNODEOBJECT = NodeObject *;
