// heldhits.h - the hits a finished search found in each of its files, kept so that a search of
// the same pattern, by a reader of the same level, takes them for every file the walk finds
// unchanged instead of matching that file again. A file the walk read again (changed) is a new
// record, not held, and is matched afresh; so is every file of another document.
//
//   FileHits          the hits of one file and the nodes it did not search
//   HeldHits          the kept hits of a finished search, by file record
//   HeldHits::Of      the hits held for a file record, or null when it was not in that search
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "viewer/features/docsearch.h"

// The hits of one file, numbered as file 0 (the walk gives the file its number), and its nodes
// that were not searched (a password or a higher level is needed).
struct FileHits {
  std::vector<DocHit> Hits;
  ULONG Skipped = 0;
};

class HeldHits {
 public:
  // Snap is the finished search's snapshot, Hits its hits in walk order, SkippedByFile the nodes
  // it did not search in each file of Snap.
  HeldHits(std::shared_ptr<const DocSnapshot> Snap, const std::vector<DocHit> &Hits,
           const std::vector<ULONG> &SkippedByFile);
  const FileHits *Of(const DocFile *pFile) const;

 private:
  std::shared_ptr<const DocSnapshot> Snap_;  // keeps the records alive: no new one takes an address
  std::unordered_map<const DocFile *, FileHits> Of_;
};
