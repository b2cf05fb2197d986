// docsearch.h - matching a word or a regular expression in every searchable node of a
// document snapshot.
//
// A plain word is matched as it is typed, ignoring letter case unless asked not to; a regular
// expression is RE2's, so that no pattern can take more than linear time. Both match the
// shown text in UTF-8, and hits count characters (as the window's columns do). Every hit of a
// line is reported, left to right; an empty match is no hit.
//
//   CompileFind       the pattern, or the reason it is not one
//   FindInSnapshot    reports every hit of a snapshot, in walk order
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "viewer/features/docwalk.h"

struct FindPattern;  // a compiled pattern (opaque)

// Where a hit lies: the file (index in the snapshot), the node (in the file), the shown line
// (in the node's Lines), and the hit's character column and length in that line.
struct DocHit {
  ULONG File;
  ULONG Node;
  ULONG Line;
  ULONG Col;
  ULONG Len;
};

// Compiles Text as a plain word (bRegex false) or a regular expression; bMatchCase keeps
// letter case significant. Null with *pWhy set when the expression is not valid.
std::shared_ptr<const FindPattern> CompileFind(const std::string &Text, bool bMatchCase, bool bRegex,
                                               std::string *pWhy);

// What FindInSnapshot reports: a hit, or (Hit null) a node it did not search (protected).
// Returns false to stop.
using HitFn = std::function<bool(const DocHit *pHit)>;

// Reports every hit in the snapshot's searchable nodes, and once per node that is not
// searchable for a reader of level UserLevel; stops early when *pCancel is set or Found
// returns false.
void FindInSnapshot(const DocSnapshot &Snap, const FindPattern &Pattern, BYTE UserLevel, bool PassWordGiven,
                    const std::atomic<bool> *pCancel, const HitFn &Found);

// The same for one file, numbered f in its snapshot.
void FindInFile(const DocFile &File, ULONG f, const FindPattern &Pattern, BYTE UserLevel, bool PassWordGiven,
                const std::atomic<bool> *pCancel, const HitFn &Found);

// The hits of one line of text, for callers that match a line of their own.
void FindInLine(const FindPattern &Pattern, const std::string &Text,
                const std::function<void(ULONG Col, ULONG Len)> &Found);
