// docsearch.cpp - RE2 behind the document search.
//
// A plain word becomes a literal pattern, so RE2 looks for it with its fast literal search.
// Byte offsets of matches are turned into character columns of the UTF-8 line.
#include "viewer/features/docsearch.h"

#include <re2/re2.h>

#include "platform/os/chartext.h"

struct FindPattern {
  std::unique_ptr<RE2> Re;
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

void FindInSnapshot(const DocSnapshot &Snap, const FindPattern &Pattern, BYTE UserLevel, bool PassWordGiven,
                    const std::atomic<bool> *pCancel, const HitFn &Found) {
  for (ULONG f = 0; f < Snap.Files.size(); f++) {
    const DocFile &File = *Snap.Files[f];
    for (ULONG n = 0; n < File.Nodes.size(); n++) {
      if (pCancel && pCancel->load(std::memory_order_relaxed)) return;
      const DocNode &Node = File.Nodes[n];
      if (Node.Redirect) continue;
      if (!NodeIsSearchable(Node, UserLevel, PassWordGiven)) {
        if (!Found(nullptr)) return;
        continue;
      }
      bool Go = true;
      for (ULONG l = 0; l < Node.Lines.size() && Go; l++)
        FindInLine(Pattern, Node.Lines[l].Text, [&](ULONG Col, ULONG Len) {
          DocHit Hit{f, n, l, Col, Len};
          if (Go) Go = Found(&Hit);
        });
      if (!Go) return;
    }
  }
}
