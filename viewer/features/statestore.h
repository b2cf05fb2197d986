// statestore.h - values the viewer keeps between runs in its state files ($XDG_STATE_HOME/quorvane/),
// read and written through the profile store: each write replaces the file at once (a new file
// renamed over the old), so a crash loses at most the last change.
//
// A state file that is damaged (truncated, foreign, a wrong checksum) is never trusted and never
// emptied in place: it is renamed aside (NAME.damaged) and reported once per run in a message
// box owned by hwnd; the viewer goes on with a new file.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/pm.h"

inline constexpr const char *PlacesFile = "places";        // places, recent documents, settings
inline constexpr const char *BookmarksFile = "bookmarks";  // bookmarks, beside the places
inline constexpr const char *DamagedTitle = "State File";  // caption word of the damage report

// The value under App / Key of the state file pFile; false when there is none (or the file is
// missing, locked by another viewer or damaged).
bool ReadStateValue(PCSZ pFile, const std::string &App, PCSZ pKey, std::string &Value, HWND hwnd);

// Stores Value under App / Key (an empty Value deletes the key); false when it could not be
// written (nothing is shown: the old file stays).
bool WriteStateValue(PCSZ pFile, const std::string &App, PCSZ pKey, const std::string &Value, HWND hwnd);

// Splits Text at '\n' / joins Lines with '\n' (the values hold one field a line).
void SplitLines(const std::string &Text, std::vector<std::string> &Lines);
std::string JoinLines(const std::vector<std::string> &Lines);
