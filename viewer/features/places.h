// places.h - where the reader was in each document: the node, file and top row and column of
// the window that closed last, kept under the real path of the document's starting file and
// shown again when the document is opened next. The way back is not kept.
#pragma once

#include <string>

#include "viewer/window/windata.h"

inline constexpr ULONG UM_PLACE = WM_USER + 40;  // mp1: top row, mp2: left column to show

struct Place {
  std::string Node;  // the node's full name
  std::string Path;  // directory + file it came from
  ULONG Row = 0;     // node line in the window's top row
  ULONG Col = 0;     // text column in the leftmost column
};

// TRUE unless the reader turned places off (Settings > Remember Places).
BOOL PlacesRemembered(void);
void SetPlacesRemembered(BOOL bOn, HWND hwnd);

// Keeps the window's shown node and position as its document's place (nothing when places are
// off, the window shows no node or its document has no starting file).
void SavePlace(const WindowData *pWinData, HWND hwnd);

// The document's place; false when there is none, places are off, or the place cannot be
// shown as it was: its node is gone from its file or now asks for a password.
bool UsablePlace(const std::string &RealPath, Place &P, HWND hwnd);

// UM_PLACE: moves the shown node's top row and left column to mp1, mp2 (kept inside the node).
void MoveToPlace(HWND hwnd, WindowData *pWinData, ULONG Row, ULONG Col);

// Saves the window's place whenever a message changed its shown node, and when it closes.
class PlaceWatch {
 public:
  PlaceWatch(HWND hwnd, ULONG msg, MPARAM mp1, WindowData *pWinData);
  ~PlaceWatch();
  PlaceWatch(const PlaceWatch &) = delete;
  PlaceWatch &operator=(const PlaceWatch &) = delete;

 private:
  HWND hwnd_;
  const NODEOBJECT *pBefore_;
};
