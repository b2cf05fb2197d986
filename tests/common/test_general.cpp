// Blank scanning, tag parameters, per-node tag strings and the qualified/plain tag rule.
#include "common/general.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/tags.h"

namespace {

// Pins down how tag lines are taken apart. The blank scanners find word edges, CreateTags builds
// one qualified tag per keyword for a node, the TagFound family matches a line against the
// qualified or plain form and returns the place just after the match, and TagParmOnly copies the
// parameter from there. Tag arrays and parameters are allocated, so the tests release them with
// FreeTags and free.
TEST(BlankScanning, OnlyTheSpaceCharacterIsABlank) {
  struct Case {
    const char *text;
    ULONG skip;    // leading spaces
    ULONG locate;  // first space, CR or NUL
  };
  // Both scans start at the first character: "  \tx" skips 2 spaces and stops at the tab, yet
  // locates at 0 because it already stands on a space. In "\tword" the tab is an ordinary
  // character, so locating runs on to the NUL at 5.
  const Case cases[] = {
      {"", 0, 0},           {"word", 0, 4},          {"   word rest", 3, 0},
      {"word rest", 0, 4},  {"word\r\n", 0, 4},      {"\tword", 0, 5},
      {"  \tx", 2, 0},      {"    ", 4, 0},          {"a\tb c", 0, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(iSkipBlankCharNStr(c.text), c.skip);
    EXPECT_EQ(pSkipBlankCharNStr(c.text), c.text + c.skip);
    EXPECT_EQ(iLocateBlankCharNStr(c.text), c.locate);
    EXPECT_EQ(pLocateBlankCharNStr(c.text), c.text + c.locate);
  }
  char writable[] = "  abc def";
  char *p = pSkipBlankCharNStr(writable);
  *p = 'A';  // the writable overloads hand back writable pointers
  EXPECT_STREQ(writable, "  Abc def");
  EXPECT_EQ(*pLocateBlankCharNStr(writable + 2), ' ');
  // The cast picks the const overload, since a bare nullptr would fit both pointer versions.
  // Pointer scans answer null with null, index scans with 0.
  EXPECT_EQ(pSkipBlankCharNStr(static_cast<const char *>(nullptr)), nullptr);
  EXPECT_EQ(pLocateBlankCharNStr(static_cast<const char *>(nullptr)), nullptr);
  EXPECT_EQ(iSkipBlankCharNStr(nullptr), 0u);
  EXPECT_EQ(iLocateBlankCharNStr(nullptr), 0u);
}

TEST(BlankScanning, WordByWordParsingSteps) {
  // The parsers step from one word to the next: locate a blank from one character after the
  // word's start, then skip the blanks.
  const char *line = "fg=red  bg=blue   hilite=white";
  std::vector<std::string> words;
  // Stepping from w + 1 is within the string because *w is not NUL, and it guarantees progress
  // even from a CR, where locating from w itself would stay put. After the last word both scans
  // rest on the NUL, which ends the loop.
  for (const char *w = pSkipBlankCharNStr(line); *w != '\0';
       w = pSkipBlankCharNStr(pLocateBlankCharNStr(w + 1))) {
    words.emplace_back(w, pLocateBlankCharNStr(w) - w);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"fg=red", "bg=blue", "hilite=white"}));
}

TEST(TagParmOnly, DropsLeadingBlanksKeepsTrailingOnes) {
  const std::pair<const char *, const char *> cases[] = {
      {"   word  ", "word  "}, {" x", "x"}, {"", ""}, {"    ", ""}, {"\tx", "\tx"},
  };
  // A parameter of blanks only still yields an allocated empty string that has to be freed; just a
  // null input yields null.
  for (const auto &[after, expected] : cases) {
    PSZ param = TagParmOnly(after);
    ASSERT_NE(param, nullptr);
    EXPECT_STREQ(param, expected);
    EXPECT_NE(param, after);  // a copy the caller owns
    std::free(param);
  }
  EXPECT_EQ(TagParmOnly(nullptr), nullptr);
}

TEST(CreateTags, PutsTheFullNameBetweenEveryKeywordsParentheses) {
  const char *name = "Intro;;N1";
  PSZ *tags = CreateTags(name);
  ASSERT_NE(tags, nullptr);
  for (ULONG k = 0; k < ViewerTags::NUM_TAGS; ++k) {
    std::string keyword = ViewerTags::TagStrings[k];
    // Each keyword ends in its closing parenthesis, so the expected tag drops that character, adds
    // the name and closes again. For ";title()" and "Intro;;N1" that is 8 + 9 = 17 characters, the
    // length checked next.
    EXPECT_EQ(std::string(tags[k]), keyword.substr(0, keyword.size() - 1) + name + ")") << k;
    EXPECT_EQ(std::strlen(tags[k]), keyword.size() + std::strlen(name));
  }
  EXPECT_STREQ(tags[ViewerTags::TAG_TITLE], ";title(Intro;;N1)");
  EXPECT_STREQ(tags[ViewerTags::TAG_LEAFNODE], ";LeafNode(Intro;;N1)");
  FreeTags(tags, ViewerTags::NUM_TAGS);

  tags = CreateTagsFrom(BatchTags::TagStrings, BatchTags::NUM_TAGS, "Node");
  ASSERT_NE(tags, nullptr);
  EXPECT_STREQ(tags[BatchTags::TAG_PROCNODE], ";ProcNode(Node)");
  EXPECT_STREQ(tags[BatchTags::TAG_END], ";end(Node)");
  // The count must belong to the table the array was made from, here BatchTags rather than
  // ViewerTags.
  FreeTags(tags, BatchTags::NUM_TAGS);

  // An empty name gives a qualified tag equal to the plain keyword.
  tags = CreateTags("");
  ASSERT_NE(tags, nullptr);
  EXPECT_STREQ(tags[ViewerTags::TAG_END], ";end()");
  FreeTags(tags, ViewerTags::NUM_TAGS);
  // A null array is accepted even with a nonzero count.
  FreeTags(nullptr, 3);
}

// A tag line's parameter as the builder would take it, or "<none>" when the line is not the tag.
std::string ParameterOf(const char *line, ULONG tag, const char *nodeName) {
  PSZ *tags = CreateTags(nodeName);
  // The plain keyword and the node's own tag are both offered; null means that neither matched.
  const char *after = TagFound(line, ViewerTags::TagStrings[tag], tags[tag]);
  std::string result = "<none>";
  if (after != nullptr) {
    // Leading blanks are dropped in this step, not by the match, so ";title()   word  " gives
    // "word  ".
    PSZ param = TagParmOnly(after);
    result = param;
    std::free(param);
  }
  FreeTags(tags, ViewerTags::NUM_TAGS);
  return result;
}

TEST(TagFound, QualifiedOrPlainInAnyLetterCase) {
  using namespace ViewerTags;
  struct Case {
    const char *line;
    ULONG tag;
    const char *node;
    std::string parameter;
  };
  const std::vector<Case> cases = {
      {";TITLE(Setup) x", TAG_TITLE, "setup", "x"},
      {";title(Setup) Installing the program", TAG_TITLE, "Setup", "Installing the program"},
      {";title() Installing the program", TAG_TITLE, "Setup", "Installing the program"},
      {";title(Other) x", TAG_TITLE, "Setup", "<none>"},
      {";title( Setup ) x", TAG_TITLE, "Setup", "<none>"},
      {";title()   word  ", TAG_TITLE, "Setup", "word  "},
      {";title()", TAG_TITLE, "Setup", ""},
      {";Title()\tx", TAG_TITLE, "Setup", "\tx"},
      {";titlex() y", TAG_TITLE, "Setup", "<none>"},
      {" ;title() y", TAG_TITLE, "Setup", "<none>"},
      {";ti", TAG_TITLE, "Setup", "<none>"},
      {";action(A;;B) go", TAG_ACTION, "A;;B", "go"},
      {";ACTION(a;;b)go", TAG_ACTION, "A;;B", "go"},
      {";leafnode()", TAG_LEAFNODE, "x", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(ParameterOf(c.line, c.tag, c.node), c.parameter) << c.line;
}

// QualifiedTagFound has no plain fallback, so ";end()" does not end node Setup. The closing
// parenthesis is part of the match, which keeps ";end(Setup2)" from passing for Setup.
TEST(TagFound, EndIsRecognisedOnlyWhenQualified) {
  PSZ *tags = CreateTags("Setup");
  const char *end = tags[ViewerTags::TAG_END];
  EXPECT_NE(QualifiedTagFound(";end(Setup)", end), nullptr);
  EXPECT_NE(QualifiedTagFound(";END(setup) trailing text", end), nullptr);
  EXPECT_EQ(QualifiedTagFound(";end()", end), nullptr);
  EXPECT_EQ(QualifiedTagFound(";end(Setup2)", end), nullptr);
  EXPECT_EQ(QualifiedTagFound(";end(Setu", end), nullptr);
  EXPECT_EQ(QualifiedTagFound(nullptr, end), nullptr);
  EXPECT_EQ(QualifiedTagFound(";end(Setup)", nullptr), nullptr);
  const char *line = ";end(Setup) rest";
  // The result points 11 characters into the line, at the blank before "rest".
  EXPECT_EQ(QualifiedTagFound(line, end), line + std::strlen(";end(Setup)"));
  FreeTags(tags, ViewerTags::NUM_TAGS);
}

TEST(TagFound, QualifiedFormIsTriedFirst) {
  // With the node named ")x", ";title()x)..." could be read either way; the qualified reading
  // wins and the parameter starts after the whole qualified text.
  PSZ *tags = CreateTags(")x");
  // The made tag is ";title()x)", 10 characters long. The plain reading would stop after 8 and
  // leave "x) value" as the parameter.
  const char *line = ";title()x) value";
  const char *after = TagFound(line, ViewerTags::TagStrings[ViewerTags::TAG_TITLE],
                               tags[ViewerTags::TAG_TITLE]);
  EXPECT_EQ(after, line + std::strlen(";title()x)"));
  // Without a made tag only the plain form can match, so the same line now stops after 8
  // characters.
  EXPECT_EQ(TagFound(line, ViewerTags::TagStrings[ViewerTags::TAG_TITLE], nullptr),
            line + std::strlen(";title()"));
  FreeTags(tags, ViewerTags::NUM_TAGS);
}

TEST(TagFound, MatchedInPlaceAsAgainstTheMadeTag) {
  // TagFoundFor and QualifiedTagFoundFor stop where TagFound and QualifiedTagFound stop with
  // the tags CreateTags makes, for every tag, name and line here.
  const char *const nodes[] = {"Setup", "setup", "", ")x", "A;;B", "Set"};
  // The lines include ones that break off inside the keyword, inside the name or just before the
  // closing parenthesis, where an in-place comparison has to stop at the NUL.
  const char *const lines[] = {";TITLE(Setup) x", ";title() y", ";title()x) value", ";end(Setup)",
                               ";END(setup) trailing", ";end()", ";end(Setup2)", ";end(Setu",
                               ";end(Set", ";leafnode()", ";file(A;;b) f.txt n", ";ti", "",
                               ";title(", ";action(a;;b)go"};
  for (const char *node : nodes) {
    PSZ *tags = CreateTags(node);
    for (ULONG tag = 0; tag < ViewerTags::NUM_TAGS; ++tag) {
      PCSZ keyword = ViewerTags::TagStrings[tag];
      for (const char *line : lines) {
        // These compare addresses, not text, so both ways must stop at the same character of the
        // line or both return null.
        EXPECT_EQ(TagFoundFor(line, keyword, node), TagFound(line, keyword, tags[tag]))
            << line << " " << keyword << " " << node;
        EXPECT_EQ(QualifiedTagFoundFor(line, keyword, node), QualifiedTagFound(line, tags[tag]))
            << line << " " << keyword << " " << node;
      }
    }
    FreeTags(tags, ViewerTags::NUM_TAGS);
  }
  EXPECT_EQ(QualifiedTagFoundFor(nullptr, ";end()", "x"), nullptr);
  // A null node name counts as an empty one, so ";end()" is then the qualified form.
  EXPECT_NE(QualifiedTagFoundFor(";end()", ";end()", nullptr), nullptr);
}

}  // namespace
