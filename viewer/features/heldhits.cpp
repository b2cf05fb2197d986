// heldhits.cpp - the hits of a finished search, by file record.
#include "viewer/features/heldhits.h"

HeldHits::HeldHits(std::shared_ptr<const DocSnapshot> Snap, const std::vector<DocHit> &Hits,
                   const std::vector<ULONG> &SkippedByFile)
    : Snap_(std::move(Snap)) {
  if (!Snap_ || SkippedByFile.size() != Snap_->Files.size()) return;  // not a whole search: nothing held
  std::vector<FileHits *> ByIndex(Snap_->Files.size());
  for (size_t f = 0; f < Snap_->Files.size(); f++) {
    ByIndex[f] = &Of_[Snap_->Files[f].get()];
    ByIndex[f]->Skipped = SkippedByFile[f];
  }
  for (const DocHit &Hit : Hits) {
    if (Hit.File >= ByIndex.size()) continue;
    DocHit Own = Hit;
    Own.File = 0;
    ByIndex[Hit.File]->Hits.push_back(Own);
  }
}

const FileHits *HeldHits::Of(const DocFile *pFile) const {
  auto It = Of_.find(pFile);
  return It == Of_.end() ? nullptr : &It->second;
}
