// bookmarks.h - the reader's bookmarks in a document: a node and its position under a title,
// kept per document (the real path of its starting file) beside the places and saved as they
// change. Options > Add Bookmark (20121) adds the shown node; Sections > Bookmarks (20122,
// dialog 720) lists them and shows, renames or removes one.
#pragma once

#include <string>
#include <vector>

#include "viewer/window/windata.h"

struct Bookmark {
  std::string Title;  // what the list shows: the node's title when it was added, or a new name
  std::string Node;   // the node's full name
  std::string Path;   // directory + file it came from
  ULONG Row = 0;      // node line in the window's top row
  ULONG Col = 0;      // text column in the leftmost column
};

// The bookmarks of the document with the starting file RealPath, in the order added.
std::vector<Bookmark> LoadBookmarks(const std::string &RealPath, HWND hwnd);
bool SaveBookmarks(const std::string &RealPath, const std::vector<Bookmark> &Marks, HWND hwnd);

// Options > Add Bookmark: the shown node and position, under its title.
void AddBookmarkCommand(HWND hwnd, WindowData *pWinData);

// Sections > Bookmarks: the dialog; Show fetches the node into this window at its position.
void BookmarksCommand(HWND hwnd, WindowData *pWinData);

// State lines of the window's document: "bookmarks N", then "bookmark K NODE TITLE".
void BookmarkStateLines(const WindowData *pWinData, std::vector<std::string> &Lines);
