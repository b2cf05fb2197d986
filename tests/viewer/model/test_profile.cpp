// The document's profile: groups and their ends, colour sets, password and lookup files,
// the short-links switch, and silence about missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/secfile.h"
#include "listhndl/listhndl.h"
#include "modeltest.h"

namespace {

using qvm::CrLf;
using qvm::WriteFile;

// Writes small profiles into a folder of the test's own, has GetProfile read them and checks what
// they leave in the state behind CurrentDocument(). Load writes and reads in one step; WriteBeside
// comes before it, so that the files a profile names exist when it is read. That state outlives a
// test, so TearDown reads a profile that does not exist, which puts the defaults back.
class Profile : public ::testing::Test {
 protected:
  std::string Dir;
  void SetUp() override {
    Dir = qvm::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // A load keeps the command-line bits, so TearDown's load would not clear what an earlier test
    // set here.
    GlobalParms = 0;
  }
  void TearDown() override { GetProfile("/nonexistent-folder/", "none", 0); }
  // Writes the profile of the starting file DOC.TXT in this test's folder and reads it.
  void Load(const std::vector<std::string> &Lines, const char *StartingFile = "DOC.TXT",
            const char *ProfileName = "DOC.pro") {
    // WriteFile takes a path below TempDir() while GetProfile takes the full folder, so the
    // TempDir() part is cut off Dir first.
    WriteFile(Dir.substr(qvm::TempDir().size()) + ProfileName, CrLf(Lines));
    GetProfile(Dir.c_str(), StartingFile, 0);
  }
  void WriteBeside(const std::string &Name, const std::string &Bytes) {
    WriteFile(Dir.substr(qvm::TempDir().size()) + Name, Bytes);
  }
  static NodeObjectAttributes ColoursOfType(const char *Name) {
    NodeObjectAttributes A{};
    SetTypeDefintions(&A, Name);
    return A;
  }
};

TEST_F(Profile, NameIsTheStartingFileUpToItsFirstDot) {
  // Three different colours, so that a value left by the load before cannot pass for a fresh one.
  // "my.guide.txt" must lead to my.pro, not my.guide.pro.
  Load({";defaults()", ";text() fg=white"}, "MANUAL.TXT", "MANUAL.pro");
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, -2);
  Load({";defaults()", ";text() fg=red"}, "MANUAL", "MANUAL.pro");
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, 10);
  Load({";defaults()", ";text() fg=green"}, "my.guide.txt", "my.pro");
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, 12);
}

TEST_F(Profile, DefaultsGroupColoursEveryNewNode) {
  Load({";defaults()", ";text() fg=white bg=blue", "; a comment", "", ";cursor() fg=red bg=lred"});
  NODEOBJECT *p = NewNodeObject("Any");
  EXPECT_EQ(p->NOA.RegFgClr, -2);
  EXPECT_EQ(p->NOA.RegBgClr, 9);
  EXPECT_EQ(p->NOA.CursorFgClr, 10);
  EXPECT_EQ(p->NOA.CursorBgClr, 2);
  EXPECT_EQ(p->NOA.LinkFgClr, DefaultColours.LinkFgClr);
  DiscardNodeObject(p);
}

TEST_F(Profile, KeywordGluedToTheKeyAndLinesOutsideGroupsDoNothing) {
  Load({";defaults()", ";text()fg=white"});
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, DefaultColours.RegFgClr);
  Load({";text() fg=red"});
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, DefaultColours.RegFgClr);
  Load({";defaults()", ";print()", ";text() fg=red"});  // ;print() ends the group
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, DefaultColours.RegFgClr);
}

TEST_F(Profile, TypesStartFromTheDefaultsAsTheyStood) {
  // The first Warning takes brown (14) from the defaults before it and adds lred (2); the second
  // would give green (12) and blue (9). Finding 2 and 14 below shows that the first entry wins and
  // that later defaults do not reach back into it.
  Load({";defaults()", ";text() bg=brown", ";type() Warning", ";text() fg=lred", ";defaults()",
        ";text() bg=green", ";type() Warning", ";text() fg=blue", ";TYPE()   Pad  ", ";text() fg=cyan"});
  NodeObjectAttributes W = ColoursOfType("warning");
  EXPECT_EQ(W.RegFgClr, 2);                     // its own setting
  EXPECT_EQ(W.RegBgClr, 14);                    // the defaults when it was defined
  EXPECT_EQ(W.LinkFgClr, DefaultColours.LinkFgClr);
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegBgClr, 12);          // the later defaults group
  EXPECT_EQ(ListSize(CurrentDocument().hNodeTypes), 3u);          // defined twice: both kept, the first is found
  EXPECT_EQ(ColoursOfType("   WARNING").RegFgClr, 2);
  EXPECT_EQ(ColoursOfType("Pad  ").RegFgClr, 13);  // trailing blanks count on both sides
  // Neither name matches: "Pad" lacks the two trailing blanks it was defined with. The attributes
  // passed in must come back untouched.
  NodeObjectAttributes Unchanged = DefaultColours;
  SetTypeDefintions(&Unchanged, "Pad");
  SetTypeDefintions(&Unchanged, "Unknown");
  EXPECT_EQ(0, memcmp(&Unchanged, &DefaultColours, sizeof(Unchanged)));
}

TEST_F(Profile, ShortLinksEndsAGroupAndIsClearedByTheNextLoad) {
  Load({";defaults()", ";shortlinks()", ";text() fg=red"});
  EXPECT_TRUE(CurrentDocument().ShortLinks);
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, DefaultColours.RegFgClr);
  // Set between the loads, so that the second has to clear ShortLinks and yet leave this bit
  // alone.
  GlobalParms |= NoPrint;
  Load({";defaults()"});
  EXPECT_FALSE(CurrentDocument().ShortLinks);
  EXPECT_TRUE(GlobalParms & NoPrint);  // command-line bits stay
}

TEST_F(Profile, PassWordFileLinesAreKeptInOrderEmptyOnesIncluded) {
  WriteBeside("PW.TXT", CrLf({"", "second", "third one "}));
  Load({";pwfile()   PW.TXT"});
  ASSERT_EQ(ListSize(CurrentDocument().hPassWords), 3u);
  EXPECT_STREQ(static_cast<PCSZ>(GetElement(CurrentDocument().hPassWords, 1)), "");
  EXPECT_STREQ(static_cast<PCSZ>(GetElement(CurrentDocument().hPassWords, 3)), "third one ");
  // Still three, not six: a load starts a new list instead of adding to the last one.
  Load({";pwfile() PW.TXT", ";pwfile() MISSING.TXT"});  // a file that does not open changes nothing
  EXPECT_EQ(ListSize(CurrentDocument().hPassWords), 3u);
}

TEST_F(Profile, PassWordFileHoldsAtMost255Levels) {
  std::vector<std::string> Lines;
  for (int i = 1; i <= 300; i++) Lines.push_back("pw" + std::to_string(i));
  WriteBeside("MANY.TXT", CrLf(Lines));
  Load({";pwfile() MANY.TXT"});
  EXPECT_EQ(ListSize(CurrentDocument().hPassWords), 255u);
}

TEST_F(Profile, PassWordFilePathOver255CharactersIsIgnored) {
  Load({";pwfile() " + std::string(300, 'p')});
  EXPECT_EQ(CurrentDocument().hPassWords, 0u);
}

TEST_F(Profile, TheLastLookUpFileThatOpensIsUsed) {
  WriteBeside("ONE.LKP", CrLf({";file(Setup) ONE.TXT", ";file(Only1) X.TXT"}));
  WriteBeside("TWO.LKP", CrLf({";file(Setup)   TWO.TXT"}));
  // The files are not merged: TWO.LKP replaces ONE.LKP, so Only1 is gone, and NONE.LKP does not
  // open and leaves TWO.LKP in place.
  Load({";lookUpfile() ONE.LKP", ";lookUpfile() TWO.LKP", ";lookUpfile() NONE.LKP"});
  ASSERT_NE(ScanLookUpFile(CurrentDocument().hSecondaryFile, "setup"), nullptr);
  EXPECT_STREQ(ScanLookUpFile(CurrentDocument().hSecondaryFile, "setup"), "TWO.TXT");
  EXPECT_EQ(ScanLookUpFile(CurrentDocument().hSecondaryFile, "Only1"), nullptr);
  Load({";defaults()"});
  EXPECT_EQ(ScanLookUpFile(CurrentDocument().hSecondaryFile, "Setup"), nullptr);
}

TEST_F(Profile, MissingProfileLeavesTheDefaults) {
  // Sets a colour and a type first, so that the load below has something to clear.
  Load({";defaults()", ";text() fg=red", ";type() T"});
  GetProfile(Dir.c_str(), "ABSENT.TXT", 0);
  EXPECT_EQ(0, memcmp(&CurrentDocument().pNodeAttDef, &DefaultColours, sizeof(CurrentDocument().pNodeAttDef)));
  EXPECT_EQ(CurrentDocument().hNodeTypes, 0u);
  EXPECT_EQ(CurrentDocument().hPassWords, 0u);
}

TEST_F(Profile, LineEndsOfEveryKind) {
  // Written directly because Load would end the lines with CR LF. Here a bare LF, a bare CR and a
  // CR LF follow in turn; if the bare CR did not end its line, the cursor background would not
  // become red (10).
  WriteBeside("DOC.pro", ";defaults()\n;text() fg=white\r;cursor() bg=red\r\n");
  GetProfile(Dir.c_str(), "DOC.TXT", 0);
  EXPECT_EQ(CurrentDocument().pNodeAttDef.RegFgClr, -2);
  EXPECT_EQ(CurrentDocument().pNodeAttDef.CursorBgClr, 10);
}

}  // namespace
