// shownfile.h - the file a ;show() tag names: where it lies and its first part as lines. The
// node builder shows it and the document search reads it through these same two steps, so
// the search finds a shown file's words where the window shows them. Both may be called from
// any thread: neither asks or shows anything, and neither touches the current document.
//
//   LocateShownFile   the path of the file a ;show() parameter names, as found
//   LoadShownFile     that file's first lines, bounded, as a new list of strings
#pragma once

#include <string>

#include "platform/os/ostypes.h"

// A shown file takes at most ShowMaxBytes of the file and ShowMaxLines lines, so a huge file
// cannot exhaust memory; when the file goes on, a last line in the form of ShowLeftOutText
// says so.
inline constexpr ULONG ShowMaxBytes = 64u * 1024 * 1024;
inline constexpr ULONG ShowMaxLines = 1024u * 1024;
inline constexpr const char *ShowLeftOutText =
    "[The rest of the file is left out: shown are its first %lu lines, %lu of its %llu bytes.]";

// TRUE when the file that pShowParm (a ;show() parameter; leading blanks are skipped) names is
// found: *pPath then holds the path that opens it. The directory part is what comes up to the
// last separator or colon of the parameter's first word; without one, the name is looked for
// as given, then along hSearchPath (0: none). *pNamed (may be null) gets the parameter without
// its leading blanks, as a message names it. FALSE when it is found nowhere.
bool LocateShownFile(PCSZ pShowParm, ULONG hSearchPath, std::string *pPath, std::string *pNamed);

// A new list of the first lines of Path (malloc'd strings the list owns), with the line that
// says the rest is left out when the file goes on past the bounds; a file of zero bytes gives
// an empty list. 0 when the file cannot be opened or memory runs out.
ULONG LoadShownFile(const std::string &Path);
