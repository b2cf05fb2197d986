// The keyword tables, the keywords outside them and the shared message texts.
#include "common/tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/strtable.h"
#include "platform/os/chartext.h"

namespace {

// Each position is compared, not just the set of keywords, because the TAG_ constants index this
// table: a keyword added in the middle would shift those after it. The size is asserted first, so
// the loop never runs past the end of the expected list.
TEST(Tags, ViewerTableInItsOrder) {
  const std::vector<std::string> expected = {
      ";action()", ";box()",    ";cursor()", ";end()",   ";file()",   ";indxf()",  ";pmshell()",
      ";pwreq()",  ";record()", ";return()", ";seclvl()", ";shell()", ";show()",   ";text()",
      ";title()",  ";toc()",    ";type()",   ";lastupdate()", ";LeafNode()"};
  ASSERT_EQ(ViewerTags::NUM_TAGS, expected.size());
  for (ULONG k = 0; k < ViewerTags::NUM_TAGS; ++k) EXPECT_EQ(ViewerTags::TagStrings[k], expected[k]);
  EXPECT_STREQ(ViewerTags::TagStrings[ViewerTags::TAG_END], ";end()");
  EXPECT_STREQ(ViewerTags::TagStrings[ViewerTags::TAG_LASTUPDATE], ";lastupdate()");
}

TEST(Tags, BatchTableHoldsProcNodeAndIsAlphabetical) {
  // The 19 keywords of the viewer table plus ";ProcNode()" make 20, and the loop at the end
  // confirms that all 19 are present with the same spelling.
  ASSERT_EQ(BatchTags::NUM_TAGS, 20u);
  std::vector<std::string> table(BatchTags::TagStrings, BatchTags::TagStrings + BatchTags::NUM_TAGS);
  // With a "less than" comparison, is_sorted fails only where an entry compares below the one
  // before it, so two equal neighbours would pass.
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto &a, const auto &b) {
    return QvAsciiCaseCmp(a.c_str(), b.c_str()) < 0;
  }));
  EXPECT_STREQ(BatchTags::TagStrings[BatchTags::TAG_PROCNODE], ";ProcNode()");
  EXPECT_STREQ(BatchTags::TagStrings[BatchTags::TAG_LEAFNODE], ";LeafNode()");
  EXPECT_STREQ(BatchTags::TagStrings[BatchTags::TAG_FILE], ";file()");
  EXPECT_STREQ(BatchTags::TagStrings[BatchTags::TAG_END], ";end()");
  // Every viewer keyword is in the batch table too; ";ProcNode()" is the batch table's own.
  for (ULONG k = 0; k < ViewerTags::NUM_TAGS; ++k) {
    EXPECT_NE(std::find(table.begin(), table.end(), ViewerTags::TagStrings[k]), table.end());
  }
}

TEST(Tags, KeywordsOutsideTheTables) {
  // The pairs are compared by content with letter case, so "QVPATH.PTH" in lower case would fail.
  const std::pair<const char *, const char *> keywords[] = {
      {StartTag, ";start()"},         {DefaultsTag, ";defaults()"}, {PrintTag, ";print()"},
      {PWFileTag, ";pwfile()"},       {LookUpTag, ";lookUpfile()"}, {ShortLinks, ";shortlinks()"},
      {ViewStr, "view="},             {EditStr, "edit="},           {Fg, "fg="},
      {Bg, "bg="},                    {Hfg, "hfg="},                {Hbg, "hbg="},
      {Hilite, "hilite="},            {ProfileExtension, ".pro"},   {DefaultQVPathFile, "QVPATH.PTH"},
  };
  for (const auto &[actual, expected] : keywords) EXPECT_STREQ(actual, expected);
  // Both lengths are checked while compiling, so a wrong one stops the build. ";lookUpfile()" has
  // 13 characters; ";start()" has 8, and dropping its ')' leaves the 7 of ";start(".
  static_assert(KeywordLength(LookUpTag) == 13);
  static_assert(KeywordLength(StartTag) - 1 == 7);  // compared as ";start("
}

// Trailing blanks and line ends count as part of the texts: "File: " keeps its blank and
// SearchArgNotFound ends in a newline.
TEST(StrTable, MessageTextsExactly) {
  const std::pair<const char *, const char *> messages[] = {
      {StartNotFound, ";start(...) Not Found"},
      {FileNotFound, "File Not Found"},
      {FileIOError, "File I/O error"},
      {EndNotFound, ";End(...) Missing"},
      {NotFound, "Not Found"},
      {NotAuthorized, "Not Authorized to View This"},
      {NodeNotFoundColon, "Node Not Found: "},
      {FileNotFoundColon, "File Not Found: "},
      {FileColon, "File: "},
      {SearchArgNotFound, "Search Argument Not Found\n"},
      {PathStatement, "Error in locating the program using your PATH statement"},
      {RequiredFonts, "System Monospaced Fonts are required for this program"},
      {ExeExtension, ".exe"},
      {NewLine, "\r\n"},
  };
  for (const auto &[actual, expected] : messages) EXPECT_STREQ(actual, expected);
}

}  // namespace
