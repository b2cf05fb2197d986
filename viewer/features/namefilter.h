// namefilter.h - the list of Go to node: every node by title and name, filtered as typed.
//
// An entry matches when every word of the typed text (split on blanks) occurs in its title, its
// name or its file's name, letter case ignored, in any order ("sed regexp"). The best matches come first: a title that
// begins with the whole text, then one with a word that begins with it, then the rest; each
// group in document order. Typing one more letter only narrows the list before, so the filter
// then looks at the entries that matched last time only.
//
//   NameEntriesOf   the entries of a snapshot, in document order
//   FilterNames     the entries matching a text, best first
#pragma once

#include <string>
#include <vector>

#include "viewer/features/docwalk.h"

struct NameEntry {
  ULONG File;             // index of the file in the snapshot
  ULONG Node;             // index of the node in the file
  std::string Folded;     // title, name and file name, blank between, ASCII letters in lower case
  size_t TitleLen;        // bytes of the title in Folded
};

std::vector<NameEntry> NameEntriesOf(const DocSnapshot &Snap);

// Matching entries (indices into Entries), best first. When pNarrowFrom is given, only those
// entries are looked at (the result of a text that the new one begins with).
std::vector<ULONG> FilterNames(const std::vector<NameEntry> &Entries, const std::string &Text,
                               const std::vector<ULONG> *pNarrowFrom);
