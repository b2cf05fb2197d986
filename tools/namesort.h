// namesort.h - records put in the order of their names compared without regard to case.
//
// qvxref sorts its link names and qvindex its node names this way: ASCII letters folded to small
// ones, then byte by byte as unsigned values, a name before its longer extensions (the order of
// the standard library's case-insensitive comparison). Records whose names are equal so keep
// the order they had. Each name is folded once, not once per comparison.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/toolshared.h"

// Sorts Records (pointers) by the name NameOf(record) gives, a NUL-terminated text; stable.
template <class Record, class NameFn>
void SortByFoldedName(std::vector<Record *> &Records, NameFn NameOf) {
  struct Entry {
    std::size_t At;     // where its folded name begins in keys
    std::size_t Len;    // its length
    Record *pRecord;
  };
  std::string keys;
  std::vector<Entry> entries;
  entries.reserve(Records.size());
  for (Record *pRecord : Records) {
    const char *pName = NameOf(pRecord);
    std::size_t len = std::strlen(pName);
    entries.push_back(Entry{keys.size(), len, pRecord});
    AppendFolded(keys, pName, len);
  }
  const char *pKeys = keys.data();
  std::stable_sort(entries.begin(), entries.end(), [pKeys](const Entry &a, const Entry &b) {
    return std::string_view(pKeys + a.At, a.Len) < std::string_view(pKeys + b.At, b.Len);
  });
  for (std::size_t i = 0; i < entries.size(); ++i) Records[i] = entries[i].pRecord;
}
