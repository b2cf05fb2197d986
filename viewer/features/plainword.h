// plainword.h - a plain word found in text without a regular expression engine: byte for byte,
// or ignoring the letter case of ASCII letters.
//
// The document search takes a word typed without "regular expression" here when this finds
// exactly what RE2 would: a word of ASCII characters, or any word with letter case kept (the
// text and the word are both UTF-8, so equal bytes are equal characters). With letter case
// ignored, 'k' and 's' also match the Kelvin sign and the long s; text holding those is left to
// RE2 (PlainWord::ServesText).
//
//   PlainWordServes        whether a word can be found this way at all
//   PlainWord::Find        the next hit in a text, leftmost first
//   PlainWord::ServesText  whether a text holds nothing that this way would miss
#pragma once

#include <cstddef>
#include <string>

// TRUE when Word (UTF-8) can be found as a plain word: not empty, no line end, and either with
// letter case kept or made of ASCII characters only.
bool PlainWordServes(const std::string &Word, bool bMatchCase);

class PlainWord {
 public:
  PlainWord(const std::string &Word, bool bMatchCase);

  // Offset of the first hit in [From, n) of the n bytes at p, or n when there is none.
  std::size_t Find(const char *p, std::size_t n, std::size_t From) const;

  std::size_t Size() const { return Lower_.size(); }

  // FALSE when the n bytes at p hold a character that RE2's case folding matches to a letter
  // of the word but Find does not (the Kelvin sign for 'k', the long s for 's').
  bool ServesText(const char *p, std::size_t n) const;

 private:
  std::string Lower_;  // the word, ASCII letters in lower case when case is ignored
  std::string Fold_;   // per byte: 0x20 where a letter's case is ignored, else 0
  bool FoldsBeyondAscii_ = false;  // case ignored and the word holds 'k' or 's'
  bool Equal(const char *p) const;  // the word's bytes at p (Size() of them there)
};
