// The plain word matcher against RE2's literal search with the document search's options: the
// same hits, left to right, at the text's edges, across the 16-byte blocks it tests at once,
// in UTF-8 text, and with the characters RE2's case folding adds to 'k' and 's'.
#include <gtest/gtest.h>

#include <re2/re2.h>

#include <random>
#include <string>
#include <vector>

#include "viewer/features/plainword.h"

namespace {

// Byte offsets of every hit of Word in Text, as the search takes them from RE2.
std::vector<size_t> Re2Hits(const std::string &Word, bool bMatchCase, const std::string &Text) {
  RE2::Options Options;
  Options.set_encoding(RE2::Options::EncodingUTF8);
  Options.set_case_sensitive(bMatchCase);
  Options.set_literal(true);
  Options.set_log_errors(false);
  const RE2 Re(Word, Options);
  std::vector<size_t> Hits;
  const re2::StringPiece Whole(Text);
  re2::StringPiece Match;
  for (size_t Pos = 0; Pos <= Text.size() && Re.Match(Whole, Pos, Text.size(), RE2::UNANCHORED, &Match, 1);) {
    const size_t Begin = static_cast<size_t>(Match.data() - Text.data());
    Hits.push_back(Begin);
    Pos = Begin + (Match.empty() ? 1 : Match.size());
  }
  return Hits;
}

std::vector<size_t> PlainHits(const std::string &Word, bool bMatchCase, const std::string &Text) {
  const PlainWord Plain(Word, bMatchCase);
  std::vector<size_t> Hits;
  for (size_t At = Plain.Find(Text.data(), Text.size(), 0); At < Text.size();
       At = Plain.Find(Text.data(), Text.size(), At + Plain.Size()))
    Hits.push_back(At);
  return Hits;
}

TEST(PlainWord, FindsWhatRe2FindsOverATableOfWordsAndTexts) {
  const std::string Long = std::string(13, '.') + "File" + std::string(12, '-') + "fIlE" + std::string(15, ' ') + "file";
  struct Case {
    const char *Word;
    bool MatchCase;
    std::string Text;
    std::vector<size_t> Want;
  } Cases[] = {
      {"file", false, "file", {0}},                                      // the whole text
      {"file", false, "fil", {}},                                        // text shorter than the word
      {"file", false, "FILE\nfile\nFiLe", {0, 5, 10}},                   // each line's first and last bytes
      {"file", true, "FILE\nfile\nFiLe", {5}},
      {"file", false, Long, {13, 29, 48}},                               // in, across and after 16-byte blocks
      {"e", false, Long, {16, 32, 51}},                                  // a word of one byte
      {"aa", false, "aaaaa", {0, 2}},                                    // hits do not overlap
      {"a-b", false, "A-B a-b a_b", {0, 4}},                             // no folding of other bytes
      {"@[", false, "`{ @[", {3}},                                       // neighbours of the letters
      {"\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9 \xC3\x89T\xC3\x89", {0}},  // case kept: bytes
      {"gr", false, std::string(40, 'g') + "Gr", {40}},                  // many first-byte candidates
      {"file", false, "fi\xC3\xA9le file", {7}},                         // UTF-8 between the letters
  };
  for (const Case &C : Cases) {
    EXPECT_EQ(PlainHits(C.Word, C.MatchCase, C.Text), C.Want) << C.Word << " in " << C.Text;
    EXPECT_EQ(Re2Hits(C.Word, C.MatchCase, C.Text), C.Want) << C.Word << " in " << C.Text;
  }
}

TEST(PlainWord, ServesOnlyWhereItFindsWhatRe2Finds) {
  struct Case {
    const char *Word;
    bool MatchCase;
    bool Serves;
  } Words[] = {
      {"file", false, true},  {"File 2", true, true},    {"\xC3\xA9t\xC3\xA9", true, true},
      {"\xC3\xA9t\xC3\xA9", false, false},  // letters beyond ASCII fold as RE2 knows
      {"", false, false},     {"a\nb", false, false},   {"\xFF", true, false},  // not UTF-8
  };
  for (const Case &C : Words) EXPECT_EQ(PlainWordServes(C.Word, C.MatchCase), C.Serves) << C.Word;

  // RE2 folds 'k' with the Kelvin sign and 's' with the long s: text holding them is left to it.
  const std::string Kelvin = "5 \xE2\x84\xAA", LongS = "\xC5\xBFo";
  EXPECT_EQ(Re2Hits("k", false, Kelvin), (std::vector<size_t>{2}));
  EXPECT_EQ(Re2Hits("so", false, LongS), (std::vector<size_t>{0}));
  EXPECT_FALSE(PlainWord("k", false).ServesText(Kelvin.data(), Kelvin.size()));
  EXPECT_FALSE(PlainWord("ask", false).ServesText(LongS.data(), LongS.size()));
  EXPECT_TRUE(PlainWord("k", true).ServesText(Kelvin.data(), Kelvin.size()));   // case kept: bytes
  EXPECT_TRUE(PlainWord("file", false).ServesText(Kelvin.data(), Kelvin.size()));  // no 'k' or 's'
}

// Random texts of ASCII letters in both cases, line ends and UTF-8 characters (the Kelvin sign and
// the long s among them), and random words: wherever the plain word serves, its hits are RE2's.
TEST(PlainWord, AgreesWithRe2OnRandomTexts) {
  const std::vector<std::string> Pieces = {"f", "F", "i", "I", "l", "L", "e", "E", "k", "K", "s", "S", " ", "\n",
                                           "\xC3\xA9", "\xE2\x84\xAA", "\xC5\xBF", "\xE2\x80\x98", "-", "fi", "le"};
  const std::string Letters = "fFiIlLeEkKsS -";
  std::mt19937 Random(20261222);
  int Compared = 0;
  for (int Round = 0; Round < 3000; Round++) {
    std::string Text, Word;
    for (int n = static_cast<int>(Random() % 60); n > 0; n--) Text += Pieces[Random() % Pieces.size()];
    for (int n = 1 + static_cast<int>(Random() % 4); n > 0; n--) Word += Letters[Random() % Letters.size()];
    const bool MatchCase = Random() % 2 == 0;
    ASSERT_TRUE(PlainWordServes(Word, MatchCase));
    if (!PlainWord(Word, MatchCase).ServesText(Text.data(), Text.size())) continue;
    Compared++;
    ASSERT_EQ(PlainHits(Word, MatchCase, Text), Re2Hits(Word, MatchCase, Text))
        << "word [" << Word << "] case " << MatchCase << " text [" << Text << "]";
  }
  EXPECT_GT(Compared, 1000);  // most texts were compared, not left to RE2
}

}  // namespace
