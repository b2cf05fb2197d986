// Colour names, colour settings and the two-digit number reader.
#include <gtest/gtest.h>

#include <cstring>

#include "viewer/model/colours.h"

namespace {

struct NameCase {
  const char *Text;
  LONG Value;
};

// Matching ignores case and looks only at as many characters as the colour name has, so "white
// bg=red" is white, but "bl" is too short for any name. Unknown text gives -1, the same value as
// black, so a caller cannot tell the two apart.
TEST(Color2Long, NamesAndFirstLetterRules) {
  const NameCase Cases[] = {
      {"black", -1},    {"white", -2},     {"blue", 9},      {"lblue", 1},   {"red", 10},
      {"lred", 2},      {"green", 12},     {"lgreen", 4},    {"cyan", 13},   {"lcyan", 5},
      {"magenta", 11},  {"lmagenta", 3},   {"yellow", 6},    {"brown", 14},  {"darkgray", 8},
      {"lgray", 15},    {"LBLUE", 1},      {"Yellow", 6},
      // Compared over the name's own length: the value may run on.
      {"bluegreen", 9}, {"redx", 10},      {"lgrayish", 15}, {"white bg=red", -2},
      // Unknown names and cut-off names give black.
      {"purple", -1},   {"bl", -1},        {"l", -1},        {"", -1},       {"lx", -1},
      {"dark", -1},
  };
  for (const auto &c : Cases) EXPECT_EQ(Color2Long(c.Text), c.Value) << c.Text;
  EXPECT_EQ(Color2Long(nullptr), -1);
}

// Returns a copy, so a test can change it and still compare the untouched fields with
// DefaultColours.
NodeObjectAttributes Defaults() { return DefaultColours; }

TEST(SetTextDef, KeysSetTheirFieldsAndOthersStay) {
  NodeObjectAttributes A = Defaults();
  SetTextDef(&A, "fg=LBLUE bg=black");
  EXPECT_EQ(A.RegFgClr, 1);
  EXPECT_EQ(A.RegBgClr, -1);
  EXPECT_EQ(A.LinkFgClr, DefaultColours.LinkFgClr);
  EXPECT_EQ(A.CursorBgClr, DefaultColours.CursorBgClr);

  A = Defaults();
  SetTextDef(&A, "hilite=white hbg=blue");
  EXPECT_EQ(A.HighFgClr, -2);
  // hbg sets the background of links, as hfg below sets their foreground; hilite is the key for
  // highlighted text.
  EXPECT_EQ(A.LinkBgClr, 9);
  EXPECT_EQ(A.RegBgClr, DefaultColours.RegBgClr);

  A = Defaults();
  SetTextDef(&A, "fg=red fg=blue hfg=green");
  EXPECT_EQ(A.RegFgClr, 9);  // the later key wins
  EXPECT_EQ(A.LinkFgClr, 12);

  A = Defaults();
  SetTextDef(&A, "   FG=purple   junk   BG=lred  ");
  // An unknown colour does not leave the default in place but sets black. The word "junk" is
  // passed over and the keys after it still count.
  EXPECT_EQ(A.RegFgClr, -1);
  EXPECT_EQ(A.RegBgClr, 2);
}

// The line is split at blanks and a key must begin a word. ";text()" as a word of its own is
// skipped, but glued to "fg=white" it hides the key.
TEST(SetTextDef, WholeLineWithItsKeywordAndGluedKeys) {
  NodeObjectAttributes A = Defaults();
  SetTextDef(&A, ";text() fg=white bg=blue");
  EXPECT_EQ(A.RegFgClr, -2);
  EXPECT_EQ(A.RegBgClr, 9);

  A = Defaults();
  SetTextDef(&A, ";text()fg=white");  // one word, beginning with the keyword: no key
  EXPECT_EQ(A.RegFgClr, DefaultColours.RegFgClr);

  A = Defaults();
  SetTextDef(&A, "fg=white\tbg=red");  // a tab is no blank: one word
  // The value is "white", a tab and "bg=red"; it still gives white because the comparison ends
  // with the colour's name.
  EXPECT_EQ(A.RegFgClr, -2);
  EXPECT_EQ(A.RegBgClr, DefaultColours.RegBgClr);
}

// The cursor has two colours, so the h keys are ignored. "hfg=red" must not be taken for fg
// either, which the unchanged link and highlight fields and the cursor's own values show.
TEST(SetCursorDef, OnlyForegroundAndBackground) {
  NodeObjectAttributes A = Defaults();
  SetCursorDef(&A, "hfg=red hbg=red hilite=red fg=lgreen bg=brown");
  EXPECT_EQ(A.CursorFgClr, 4);
  EXPECT_EQ(A.CursorBgClr, 14);
  EXPECT_EQ(A.LinkFgClr, DefaultColours.LinkFgClr);
  EXPECT_EQ(A.LinkBgClr, DefaultColours.LinkBgClr);
  EXPECT_EQ(A.HighFgClr, DefaultColours.HighFgClr);
  EXPECT_EQ(A.RegFgClr, DefaultColours.RegFgClr);
}

TEST(SetBoxDef, ChangesNothing) {
  NodeObjectAttributes A = Defaults();
  SetBoxDef(&A, "fg=red bg=red");
  // Comparing the whole structure catches a change in any field, including ones not named in these
  // tests.
  EXPECT_EQ(0, memcmp(&A, &DefaultColours, sizeof(A)));
}

TEST(Colours, NullArgumentsAreHarmless) {
  NodeObjectAttributes A = Defaults();
  SetTextDef(&A, nullptr);
  // There is nothing to compare for this call; returning without a crash is the check.
  SetTextDef(nullptr, "fg=red");
  SetCursorDef(&A, "");
  EXPECT_EQ(0, memcmp(&A, &DefaultColours, sizeof(A)));
}

// Reading starts at the first character and stops after two digits or at the first other
// character: "123" gives 1 * 10 + 2 = 12 and "5x" gives 5. Leading blanks are not skipped, so " 5"
// gives 0, the same result as for no number at all.
TEST(CharToInt, AtMostTwoDigits) {
  const struct {
    const char *Text;
    USHORT Value;
  } Cases[] = {{"7", 7}, {"42", 42}, {"123", 12}, {"x5", 0}, {"", 0}, {"09", 9}, {"5x", 5}, {" 5", 0}};
  for (const auto &c : Cases) EXPECT_EQ(CharToInt(c.Text), c.Value) << c.Text;
  EXPECT_EQ(CharToInt(nullptr), 0);
}

}  // namespace
