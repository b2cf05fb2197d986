// The lookup file: loading it from a profile line and finding a node's file.
#include <gtest/gtest.h>

#include "tests/common/pathtest.h"

namespace {

class LookUpTest : public testing::Test {
protected:
    void SetUp() override { ForgetSearchState(); }
    void TearDown() override { ForgetSearchState(); }
    void Load(const std::string &line) { LoadLookUpFile(line.c_str(), (dir / "").c_str()); }
    std::string Found(const char *node) {
        PCSZ p = ScanLookUpFile(node);
        return p ? std::string("=") + p : "(none)";
    }
    ScratchDir dir;
};

TEST_F(LookUpTest, EntriesGiveTheirFileNames) {
    dir.Write("NODES.LST", CrLf({
        "comment line without an entry",
        "",
        ";file(Setup)     INSTALL.TXT",
        ";FILE(setup) SECOND.TXT",
        ";file(Trailing) T.TXT  ",
        ";file(Setup Guide) GUIDE.TXT",
        ";file(Bare)",
        "",
    }));
    Load(";lookUpfile()   NODES.LST");
    ASSERT_NE(hSecondaryFile, 0u);
    EXPECT_EQ(ListSize(hSecondaryFile), 6u); // the two empty lines are dropped
    struct Case { const char *node; const char *expected; } cases[] = {
        {"Setup", "=INSTALL.TXT"},   // blanks skipped; the first entry wins
        {"SETUP", "=INSTALL.TXT"},   // letter case ignored
        {"Trailing", "=T.TXT  "},    // trailing blanks belong to the name
        {"Setup Guide", "=GUIDE.TXT"},
        {"Set", "(none)"},           // a prefix does not match
        {"Bare", "="},               // an entry without a file name
        {"Missing", "(none)"},
        {"comment line without an entry", "(none)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(Found(c.node), c.expected);
    }
    EXPECT_EQ(ScanLookUpFile(nullptr), nullptr);
}

TEST_F(LookUpTest, NoTableFindsNothing) {
    EXPECT_EQ(ScanLookUpFile("Setup"), nullptr);
    Load(";lookUpfile() ABSENT.LST");
    EXPECT_EQ(hSecondaryFile, 0u);
    EXPECT_EQ(ScanLookUpFile("Setup"), nullptr);
}

TEST_F(LookUpTest, LaterFileReplacesEarlierOneOnlyWhenItOpens) {
    dir.Write("ONE.LST", CrLf({";file(A) ONE.TXT"}));
    dir.Write("TWO.LST", CrLf({";file(B) TWO.TXT"}));
    Load(";lookUpfile() ONE.LST");
    Load(";LOOKUPFILE() ABSENT.LST");
    EXPECT_EQ(Found("A"), "=ONE.TXT");
    Load(";lookUpfile() two.lst"); // letter case matched when needed
    EXPECT_EQ(Found("A"), "(none)");
    EXPECT_EQ(Found("B"), "=TWO.TXT");
}

TEST_F(LookUpTest, RefusedLinesAndNamesChangeNothing) {
    dir.Write("NODES.LST", CrLf({";file(A) A.TXT"}));
    Load(";pwfile() NODES.LST");   // not a lookup line
    Load(";lookUp");               // shorter than the keyword
    LoadLookUpFile(nullptr, "");
    EXPECT_EQ(hSecondaryFile, 0u);

    // A directory no path can hold is not tried.
    const std::string overlong = dir.path() + "/" + std::string(QvMaxPath, 'd') + "/";
    LoadLookUpFile(";lookUpfile() NODES.LST", overlong.c_str());
    EXPECT_EQ(hSecondaryFile, 0u);
}

TEST_F(LookUpTest, NoFolderMeansTheCurrentOneAndLongFoldersAreTried) {
    dir.Write("NODES.LST", CrLf({";file(A) A.TXT"}));
    {
        ScopedCwd inside(dir.path());
        LoadLookUpFile(";lookUpfile() NODES.LST", nullptr); // null: relative to the current dir
    }
    EXPECT_EQ(Found("A"), "=A.TXT");
    std::string deep = DeepDirectory(dir, 300); // directory + name well over 99 bytes
    dir.Write(deep.substr(dir.path().size() + 1) + "DEEP.LST", CrLf({";file(B) B.TXT"}));
    LoadLookUpFile(";lookUpfile() DEEP.LST", deep.c_str());
    EXPECT_EQ(Found("B"), "=B.TXT");
}

TEST_F(LookUpTest, OverlongKeyIsNotLookedFor) {
    // ";file(" + name + ")" is 7 bytes more than the name.
    std::string fits(QvMaxLookUpKey - 7, 'n');
    std::string over(QvMaxLookUpKey - 6, 'n');
    dir.Write("NODES.LST", CrLf({";file(" + fits + ") FITS.TXT", ";file(" + over + ") OVER.TXT"}));
    Load(";lookUpfile() NODES.LST");
    EXPECT_EQ(Found(fits.c_str()), "=FITS.TXT");
    EXPECT_EQ(Found(over.c_str()), "(none)");
}

TEST_F(LookUpTest, BinaryLookUpFile) {
    std::string binary;
    for (int i = 0; i < 70000; ++i)
        binary += static_cast<char>((i * 7) & 0xFF);
    dir.Write("BIN.LST", binary);
    Load(";lookUpfile() BIN.LST");
    ASSERT_NE(hSecondaryFile, 0u);
    EXPECT_EQ(ScanLookUpFile("Setup"), nullptr);
}

} // namespace
