// Link markup: the shown form of a text line and its link names; the records of link targets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/linktarg.h"
#include "linkwalk/linkrecord.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"

namespace {

void Collect(PCSZ pName, void *pContext) {
  static_cast<std::vector<std::string> *>(pContext)->push_back(pName);
}

// The shown form and the link names of Line.
std::pair<std::string, std::vector<std::string>> Scan(const std::string &Line) {
  std::vector<char> text(Line.begin(), Line.end());
  text.push_back('\0');
  std::vector<std::string> names;
  ScanLinkMarkup(text.data(), Collect, &names);
  return {text.data(), names};
}

using Names = std::vector<std::string>;

}  // namespace

TEST(ScanLinkMarkup, ShownFormAndLinkNames) {
  struct Case {
    std::string Line, Shown;
    Names Links;
  } cases[] = {
      {"see ~Printing~ and ^setup;;Setup page^", "see Printing and  setup ",
       {"Printing", "setup;;Setup page"}},
      {"plain text;; with ;; pairs", "plain text;; with ;; pairs", {}},
      {"~open to the end", "open to the end", {"open to the end"}},
      {"^open caret", " open caret", {"open caret"}},
      {"~~ and ^^", " and   ", {"", ""}},
      {"~A~ twice ~A~", "A twice A", {"A", "A"}},
      {"`~not~ a ^link^` ~yes~", "~not~ a ^link^ yes", {"yes"}},
      {"`open highlight", "open highlight", {}},
      {"~a;;hidden to the end", "a", {"a;;hidden to the end"}},
      {"~;;all hidden~x", "x", {";;all hidden"}},
      {"~a^b~c", "a^bc", {"a^b"}},
      {"", "", {}},
  };
  for (const Case &c : cases) {
    auto [shown, names] = Scan(c.Line);
    EXPECT_EQ(shown, c.Shown) << c.Line;
    EXPECT_EQ(names, c.Links) << c.Line;
  }
}

// The markup rules read one character at a time, as the reference for random lines.
std::pair<std::string, Names> ReferenceScan(const std::string &Line) {
  std::string shown;
  Names names;
  std::size_t r = 0;
  while (r < Line.size()) {
    char c = Line[r];
    if (c != '~' && c != '^' && c != '`') {
      shown += Line[r++];
      continue;
    }
    ++r;
    if (c == '^') shown += ' ';
    std::string name;
    bool hidden = false;
    while (r < Line.size() && Line[r] != c) {
      if (c != '`' && !hidden && Line[r] == ';' && r + 1 < Line.size() && Line[r + 1] == ';')
        hidden = true;
      if (!hidden) shown += Line[r];
      name += Line[r++];
    }
    if (r < Line.size()) {
      ++r;
      if (c == '^') shown += ' ';
    }
    if (c != '`') names.push_back(name);
  }
  return {shown, names};
}

TEST(ScanLinkMarkup, AgreesWithTheCharacterByCharacterRulesOnRandomLines) {
  const char alphabet[] = {'~', '^', '`', ';', ';', 'a', 'b', ' '};
  unsigned seed = 12345;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    std::size_t len = round % 40;
    for (std::size_t i = 0; i < len; ++i) {
      seed = seed * 1103515245u + 12345u;
      line += alphabet[(seed >> 16) % sizeof alphabet];
    }
    EXPECT_EQ(Scan(line), ReferenceScan(line)) << line;
  }
}

// Lines long enough that the marker scan takes whole blocks of 16 bytes, markers at every
// offset of a block: the form given the length reads them as the character rules do, and
// ReportLinks gives the same names without touching the line.
TEST(ScanLinkMarkup, LengthGivenFormsAgreeOnLongLines) {
  const char alphabet[] = {'~', '^', '`', ';', 'a', 'b', 'c', 'd', 'e', ' ', 'x', 'y'};
  unsigned seed = 987;
  for (int round = 0; round < 5000; ++round) {
    std::string line;
    std::size_t len = 16 + round % 70;
    for (std::size_t i = 0; i < len; ++i) {
      seed = seed * 1103515245u + 12345u;
      line += alphabet[(seed >> 16) % sizeof alphabet];
    }
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    Names names;
    ScanLinkMarkupN(text.data(), line.size(), Collect, &names);
    EXPECT_EQ(std::make_pair(std::string(text.data()), names), ReferenceScan(line)) << line;
    Names reported;
    ReportLinks(line.c_str(), line.size(), Collect, &reported);
    EXPECT_EQ(reported, names) << line;
  }
}

TEST(ScanLinkMarkup, LongNamesAreReportedWhole) {
  auto [shown, names] = Scan("~" + std::string(300, 'x') + "~");
  EXPECT_EQ(shown, std::string(300, 'x'));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], std::string(300, 'x'));

  std::string accented;
  for (int i = 0; i < 200; ++i) accented += "\xC3\xA9";   // UTF-8
  names = Scan("^" + accented + "^").second;
  EXPECT_EQ(names.at(0), accented);

  // Two names that share their first LinkNameRoom bytes stay two names, shown or only reported.
  const std::string Common(LinkNameRoom, '\xE9');   // code page 850: one byte each
  const std::string Line = "~" + Common + "a~ ~" + Common + "b;;hidden~";
  names = Scan(Line).second;
  EXPECT_EQ(names, (Names{Common + "a", Common + "b;;hidden"}));
  Names reported;
  ReportLinks(Line.c_str(), Line.size(), Collect, &reported);
  EXPECT_EQ(reported, names);
}

// The walk's records and a window's copies of them: three copies, or none at all.
TEST(LinkRecord, CopiesTheThreeNames) {
  NEWFILE *pLink = CreateLinkRecord("/docs/", "MAIN.TXT", "Here;;Hidden");
  ASSERT_NE(pLink, nullptr);
  EXPECT_STREQ(pLink->pDirName, "/docs/");
  EXPECT_STREQ(pLink->pFileName, "MAIN.TXT");
  EXPECT_STREQ(pLink->pNodeName, "Here;;Hidden");
  EXPECT_EQ(pLink->DeleteReq, TRUE);
  EXPECT_EQ(pLink->Level, 0);
  FreeNewFile(pLink);

  NEWFILE *pNulls = CreateLinkRecord(nullptr, nullptr, nullptr);  // null counts as ""
  ASSERT_NE(pNulls, nullptr);
  EXPECT_STREQ(pNulls->pDirName, "");
  EXPECT_STREQ(pNulls->pNodeName, "");
  FreeNewFile(pNulls);

  NEWFILE *pCopy = NewFileRecord("d/", nullptr, "N", FALSE);  // a null name stays null
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->pFileName, nullptr);
  EXPECT_STREQ(pCopy->pNodeName, "N");
  EXPECT_EQ(pCopy->DeleteReq, FALSE);
  FreeNewFile(pCopy);
}

