// docsearch.cpp - RE2 and the plain word matcher behind the document search.
//
// A plain word is found by the plain word matcher where it finds what RE2 would (plainword.h),
// else it becomes a literal pattern for RE2; a regular expression is RE2's. Byte offsets of
// matches are turned into character columns of the UTF-8 line.
#include "viewer/features/docsearch.h"

#include <re2/re2.h>

#include <algorithm>
#include <optional>

#include "platform/os/chartext.h"
#include "viewer/features/plainword.h"

struct FindPattern {
  std::unique_ptr<RE2> Re;
  std::optional<PlainWord> Plain;  // the word, when it can be found without RE2
};

std::shared_ptr<const FindPattern> CompileFind(const std::string &Text, bool bMatchCase, bool bRegex,
                                               std::string *pWhy) {
  RE2::Options Options;
  Options.set_encoding(RE2::Options::EncodingUTF8);
  Options.set_case_sensitive(bMatchCase);
  Options.set_literal(!bRegex);
  Options.set_log_errors(false);
  Options.set_max_mem(64 << 20);
  auto Pattern = std::make_shared<FindPattern>();
  Pattern->Re = std::make_unique<RE2>(Text, Options);
  if (!Pattern->Re->ok()) {
    if (pWhy) *pWhy = Pattern->Re->error();
    return nullptr;
  }
  if (!bRegex && PlainWordServes(Text, bMatchCase)) Pattern->Plain.emplace(Text, bMatchCase);
  return Pattern;
}

void FindInLine(const FindPattern &Pattern, const std::string &Text,
                const std::function<void(ULONG Col, ULONG Len)> &Found) {
  const re2::StringPiece Whole(Text.data(), Text.size());
  size_t Pos = 0;
  re2::StringPiece Match;
  while (Pos <= Text.size() &&
         Pattern.Re->Match(Whole, Pos, Text.size(), RE2::UNANCHORED, &Match, 1)) {
    const size_t Begin = static_cast<size_t>(Match.data() - Text.data());
    const size_t End = Begin + Match.size();
    if (Match.empty()) {
      Pos = Begin + 1;
      continue;
    }
    const ULONG Col = QvTextCharIndex(Text.data(), Text.size(), static_cast<ULONG>(Begin));
    const ULONG EndCol = QvTextCharIndex(Text.data(), Text.size(), static_cast<ULONG>(End));
    Found(Col, EndCol - Col);
    Pos = End;
  }
}

namespace {

// The line of the node that holds byte Pos of its text.
ULONG LineAt(const DocNode &Node, size_t Pos) {
  auto It = std::upper_bound(Node.Lines.begin(), Node.Lines.end(), Pos,
                             [](size_t p, const DocLine &L) { return p < L.Begin; });
  return static_cast<ULONG>(It - Node.Lines.begin()) - 1;
}

// Characters in n bytes of a node's text, which is always UTF-8 (the walk made it so): the bytes
// that begin a character.
ULONG CharsIn(const char *p, size_t n) {
  ULONG Count = 0;
  for (size_t i = 0; i < n; i++) Count += (static_cast<unsigned char>(p[i]) & 0xC0) != 0x80;
  return Count;
}

// Every hit of the plain word in the node's text, left to right; the lines are passed on the
// way, as hits come in order. FALSE when Found said stop.
bool FindWordInNode(const PlainWord &Word, const DocNode &Node, ULONG f, ULONG n, const HitFn &Found) {
  const std::string &Text = Node.Text;
  ULONG l = 0;
  for (size_t Begin = Word.Find(Text.data(), Text.size(), 0); Begin < Text.size();
       Begin = Word.Find(Text.data(), Text.size(), Begin + Word.Size())) {
    while (l + 1 < Node.Lines.size() && Node.Lines[l + 1].Begin <= Begin) l++;
    const DocLine &Line = Node.Lines[l];
    DocHit Hit{f, n, l, CharsIn(Text.data() + Line.Begin, Begin - Line.Begin), CharsIn(Text.data() + Begin, Word.Size())};
    if (!Found(&Hit)) return false;
  }
  return true;
}

// Every hit in the node's text, one search over all its lines; a match that runs over a line's
// end (a class that takes the line end) counts up to that end. FALSE when Found said stop.
bool FindInNode(const FindPattern &Pattern, const DocNode &Node, ULONG f, ULONG n, const HitFn &Found) {
  if (Pattern.Plain && Pattern.Plain->ServesText(Node.Text.data(), Node.Text.size()))
    return FindWordInNode(*Pattern.Plain, Node, f, n, Found);
  const std::string &Text = Node.Text;
  const re2::StringPiece Whole(Text.data(), Text.size());
  re2::StringPiece Match;
  size_t Pos = 0;
  while (Pos < Text.size() && Pattern.Re->Match(Whole, Pos, Text.size(), RE2::UNANCHORED, &Match, 1)) {
    size_t Begin = static_cast<size_t>(Match.data() - Text.data());
    size_t End = Begin + Match.size();
    if (Match.empty() || Text[Begin] == '\n') {
      Pos = Begin + 1;
      continue;
    }
    const ULONG l = LineAt(Node, Begin);
    const DocLine &Line = Node.Lines[l];
    End = std::min(End, static_cast<size_t>(Line.Begin) + Line.Len);
    const char *pLine = Text.data() + Line.Begin;
    const ULONG Col = CharsIn(pLine, Begin - Line.Begin);
    DocHit Hit{f, n, l, Col, CharsIn(Text.data() + Begin, End - Begin)};
    if (!Found(&Hit)) return false;
    Pos = End;
  }
  return true;
}

}  // namespace

void FindInSnapshot(const DocSnapshot &Snap, const FindPattern &Pattern, BYTE UserLevel, bool PassWordGiven,
                    const std::atomic<bool> *pCancel, const HitFn &Found) {
  bool Go = true;
  auto Take = [&](const DocHit *pHit) { return Go = Found(pHit); };
  for (ULONG f = 0; f < Snap.Files.size() && Go; f++)
    FindInFile(*Snap.Files[f], f, Pattern, UserLevel, PassWordGiven, pCancel, Take);
}

void FindInFile(const DocFile &File, ULONG f, const FindPattern &Pattern, BYTE UserLevel, bool PassWordGiven,
                const std::atomic<bool> *pCancel, const HitFn &Found) {
  {
    for (ULONG n = 0; n < File.Nodes.size(); n++) {
      if (pCancel && pCancel->load(std::memory_order_relaxed)) return;
      const DocNode &Node = File.Nodes[n];
      if (Node.Redirect) continue;
      if (!NodeIsSearchable(Node, UserLevel, PassWordGiven)) {
        if (!Found(nullptr)) return;
        continue;
      }
      if (!FindInNode(Pattern, Node, f, n, Found)) return;
    }
  }
}
