// namefilter.cpp - matching typed words against node titles and names.
#include "viewer/features/namefilter.h"

#include <algorithm>
#include <cctype>

#include "platform/os/chartext.h"

namespace {

// Folds byte by byte, so the result is as long as the input; NameEntriesOf relies on this when it
// takes TitleLen from the unfolded title.
std::string Folded(const std::string &s) {
  std::string Out(s);
  for (char &c : Out) c = static_cast<char>(QvFoldAscii(static_cast<unsigned char>(c)));
  return Out;
}

// Splits on the blank alone, so a tab stays part of a word. Text that is empty or all blanks gives
// no words.
std::vector<std::string> WordsOf(const std::string &Text) {
  std::vector<std::string> Words;
  size_t i = 0;
  while (i < Text.size()) {
    while (i < Text.size() && Text[i] == ' ') i++;
    size_t j = i;
    while (j < Text.size() && Text[j] != ' ') j++;
    if (j > i) Words.push_back(Text.substr(i, j - i));
    i = j;
  }
  return Words;
}

// 0: the title begins with the text; 1: a word of the title does; 2: otherwise.
int RankOf(const NameEntry &E, const std::string &Text) {
  if (E.Folded.compare(0, Text.size(), Text) == 0) return 0;
  // A hit at 0 has already returned above, so at - 1 is inside the string. Stopping at TitleLen
  // keeps hits in the node's name or file name from ranking as title words.
  for (size_t at = E.Folded.find(Text); at != std::string::npos && at < E.TitleLen; at = E.Folded.find(Text, at + 1))
    if (E.Folded[at - 1] == ' ' || !isalnum(static_cast<unsigned char>(E.Folded[at - 1]))) return 1;
  return 2;
}

// With no words every entry passes.
bool Matches(const NameEntry &E, const std::vector<std::string> &Words) {
  for (const std::string &W : Words)
    if (E.Folded.find(W) == std::string::npos) return false;
  return true;
}

}  // namespace

std::vector<NameEntry> NameEntriesOf(const DocSnapshot &Snap) {
  std::vector<NameEntry> Entries;
  for (ULONG f = 0; f < Snap.Files.size(); f++)
    for (ULONG n = 0; n < Snap.Files[f]->Nodes.size(); n++) {
      const DocNode &Node = Snap.Files[f]->Nodes[n];
      Entries.push_back(NameEntry{f, n, Folded(Node.Title + " " + Node.Name + " " + Snap.Files[f]->Name),
                                  Node.Title.size()});
    }
  return Entries;
}

std::vector<ULONG> FilterNames(const std::vector<NameEntry> &Entries, const std::string &Text,
                               const std::vector<ULONG> *pNarrowFrom) {
  const std::string Typed = Folded(Text);
  const std::vector<std::string> Words = WordsOf(Typed);
  std::vector<ULONG> Groups[3];
  std::string Whole;  // the typed text without blanks at its ends
  // Blanks inside stay: " Sed regexp " becomes "sed regexp". Words may match in any order, but
  // ranks 0 and 1 need this whole text in one piece.
  if (!Words.empty()) Whole = Typed.substr(Typed.find_first_not_of(' '), Typed.find_last_not_of(' ') - Typed.find_first_not_of(' ') + 1);
  auto Consider = [&](ULONG k) {
    // Without words there is nothing to rank by, so all entries share one group and keep document
    // order.
    if (Matches(Entries[k], Words)) Groups[Words.empty() ? 2 : RankOf(Entries[k], Whole)].push_back(k);
  };
  if (pNarrowFrom) {
    // A copy, since the caller's list is const and ordered best first; its indices must belong to
    // these Entries.
    std::vector<ULONG> Order(*pNarrowFrom);
    std::sort(Order.begin(), Order.end());  // back to document order before grouping again
    for (ULONG k : Order) Consider(k);
  } else {
    for (ULONG k = 0; k < Entries.size(); k++) Consider(k);
  }
  std::vector<ULONG> Out;
  Out.reserve(Groups[0].size() + Groups[1].size() + Groups[2].size());
  for (auto &G : Groups) Out.insert(Out.end(), G.begin(), G.end());
  return Out;
}
