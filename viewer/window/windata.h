// windata.h - the state of one viewer window and of each node it shows or keeps on its way back.
//
// A WindowData is allocated by whoever creates the window (start-up or Clone) and handed to the
// client window as its creation data; the window keeps the pointer in its first window word.
// A PositionWithinNode exists for the shown node and for every node on the back stack.
#pragma once

#include "viewer/window/modelapi.h"

// Font families of a window (one byte, stored as such in the settings record).
enum AvailFonts : BYTE {
  AUTO = 0,     // System Monospaced, size chosen to fit the node's lines
  MONO = 1,     // System Monospaced, fixed size
  VIO = 2,      // System Vio
  COURIER = 3,  // Courier
};

// The character cell of a window's font.
struct CharDim {
  USHORT xChar;   // cell width: the font's average character width
  USHORT yChar;   // row height: the font's maximum baseline extent
  LONG lMaxDesc;  // the font's maximum descender
};

// Scroll position, hotspot cursor and search state within one shown or stacked node.
struct PositionWithinNode {
  PSZ SearchWord;          // word last searched for, owned here; null when none
  ULONG SearchWordRow;     // node line (from 0) of the current search hit
  ULONG SearchWordCol;     // column (from 0) of the current search hit
  HOTSPOTSTEXT *pHS;       // link under the hotspot cursor; null when none
  ULONG hHotSpotsShadow;   // shadow of the node's link list, positioned on pHS; 0 when no links
  ULONG CurRow;            // node line (from 0) in the window's top row
  ULONG CurCol;            // text column (from 0) in the window's leftmost column
};
using POSITIONWITHINNODE = PositionWithinNode;
using PPOSITIONWITHINNODE = PositionWithinNode *;

// The state of one viewer window.
struct WindowData {
  USHORT cb;                  // size of the record
  HWND hwndOwningClient;      // this window's client window
  HPS hps;                    // the window's own presentation space
  NODEOBJECT *pCurNodeObj;    // the node shown; null until the first arrives
  PositionWithinNode *pPWN;   // position within the shown node
  ULONG hIndexes;             // index targets (NewFile records); 0 until a node names one
  ULONG hNodeObjects;         // back stack of nodes, most recent first
  ULONG hPosInObject;         // back stack of positions, parallel to hNodeObjects
  BYTE Font;                  // AvailFonts
  FONTMETRICS *pfm;           // chosen size: an entry of one of the process-wide font tables
  NEWFILE *pTOC;              // table-of-contents target; null when none
  CharDim Ch;                 // character cell of the current font
  USHORT NumScreenRows;       // rows shown, a partly visible last row included
  USHORT NumScreenCols;       // whole columns shown
  SHORT cxClient;             // client width in pels
  SHORT cyClient;             // client height in pels
  HWND hwndVScroll;           // the frame's vertical scroll bar
  HWND hwndHScroll;           // the frame's horizontal scroll bar
  QvDocument *pDoc;           // the document shown, held; a clone shares its source's
};
using WINDOWDATA = WindowData;
using PWINDOWDATA = WindowData *;

// Creation parameter of the node-list and index dialogs.
struct IndexParm {
  HWND hwnd;      // the client window
  ULONG hIndex;   // the list shown
};
using INDEXPARM = IndexParm;
