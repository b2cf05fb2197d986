// recent.h - File > Recent: the last ten documents opened, most recent first, by the real path
// of their starting files, kept in the places file as they change.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/pm.h"

inline constexpr size_t RecentMax = 10;  // documents File > Recent lists

// The recent documents, most recent first.
std::vector<std::string> RecentDocuments(HWND hwnd);

// Puts RealPath first (once) and keeps the ten most recent.
void NoteRecentDocument(const std::string &RealPath, HWND hwnd);

// WM_INITMENU of File > Recent: one item 20130.. per document, the rest hidden.
void FillRecentMenu(HWND hwnd);

// State lines "recent N", then "recent K PATH" from the most recent.
void RecentStateLines(std::vector<std::string> &Lines);
