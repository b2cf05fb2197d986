// Loading the search path file and searching along it.
#include <gtest/gtest.h>

#include "tests/common/pathtest.h"

namespace {

// The loaded list and the path file name are globals that outlive a test, so the search state is
// cleared on both sides: no test starts from another's list or leaves its own behind.
class QVPathTest : public testing::Test {
protected:
    void SetUp() override { ForgetSearchState(); }
    void TearDown() override { ForgetSearchState(); }
    ScratchDir dir;
};

TEST_F(QVPathTest, LoadsEveryLineAsWritten) {
    // Byte by byte: CR LF ends, an empty line, blanks kept, `\` taken as `/`.
    dir.Write("prog/QVPATH.PTH", "/a/docs/\r\n\r\n  spaced dir/ \r\nD:\\DOCS\\MANUAL\\\r\nlast");
    LoadQVPath((dir / "prog/qvpm").c_str());
    ASSERT_NE(hQVPath, 0u);
    EXPECT_STREQ(pQVPathFile, "QVPATH.PTH");
    EXPECT_EQ(ListLines(hQVPath),
              (std::vector<std::string>{"/a/docs/", "", "  spaced dir/ ", "D:/DOCS/MANUAL/", "last"}));
}

TEST_F(QVPathTest, WhereThePathFileIsTaken) {
    // Each candidate file holds a different entry, so the first entry loaded tells which file was
    // taken.
    dir.Write("prog/QVPATH.PTH", "from-program/\r\n");
    dir.Write("prog/OTHER.PTH", "other/\r\n");
    dir.Write("cwd/QVPATH.PTH", "from-cwd/\r\n");
    dir.Write("abs/ABS.PTH", "absolute/\r\n");
    ScopedCwd cwd(dir / "cwd");
    struct Case {
        const char *option;        // pQVPathFile before loading, or null
        std::string location;      // LoadQVPath's argument
        const char *firstEntry;    // expected, or null for no path file
    };
    // Kept in a named string because the table, and then pQVPathFile, hold only a pointer to its
    // characters.
    const std::string absName = dir / "abs/ABS.PTH";
    const Case cases[] = {
        {nullptr, dir / "prog/", "from-program/"},
        {nullptr, dir / "prog/qvpm", "from-program/"},   // the program's own path
        {nullptr, "", "from-cwd/"},                       // the console tools' empty location
        {nullptr, "qvpm", "from-cwd/"},                   // no separator: the current directory
        {"OTHER.PTH", dir / "prog/", "other/"},
        {absName.c_str(), dir / "prog/", "absolute/"},   // an absolute "/p=" name stands alone
        {"MISSING.PTH", dir / "prog/", nullptr},
        {"qvpath.pth", dir / "prog/", "from-program/"},  // letter case matched when needed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.option ? c.option : "(default)") << " " << c.location);
        // Cleared before the option is set, so that the row expecting no list is not judged by the
        // list the row before it loaded.
        ForgetSearchState();
        pQVPathFile = c.option;
        LoadQVPath(c.location.c_str());
        if (!c.firstEntry) {
            EXPECT_EQ(hQVPath, 0u);
            continue;
        }
        ASSERT_NE(hQVPath, 0u);
        // List elements are numbered from 1.
        EXPECT_STREQ(static_cast<PCSZ>(GetElement(hQVPath, 1)), c.firstEntry);
    }
}

TEST_F(QVPathTest, LongPathFileNamesAreLoaded) {
    std::string deep = DeepDirectory(dir, 300);
    // Write takes a name relative to the scratch directory, so its path and the separator after it
    // are cut off: with a root of 6 characters, substr(7). What is left still ends in a separator,
    // so the file name can follow directly.
    dir.Write(deep.substr(dir.path().size() + 1) + "QVPATH.PTH", "x/\r\n");
    LoadQVPath(deep.c_str());
    ASSERT_NE(hQVPath, 0u);
    EXPECT_STREQ(static_cast<PCSZ>(GetElement(hQVPath, 1)), "x/");
    // Freed and zeroed by hand, so the 0 expected below can come only from the refused load.
    DeleteCompleteList(hQVPath);
    hQVPath = 0;
    LoadQVPath((deep + std::string(QvMaxPath, 'd') + "/").c_str()); // longer than any path
    EXPECT_EQ(hQVPath, 0u);
}

TEST_F(QVPathTest, EmptyAndBinaryPathFiles) {
    dir.Write("empty/QVPATH.PTH", "");
    LoadQVPath((dir / "empty/").c_str());
    ASSERT_NE(hQVPath, 0u);
    EXPECT_EQ(ListSize(hQVPath), 0u); // no lines, not one empty entry
    char where[QvPathBufferSize];
    // An empty list searches nowhere, unlike a list with one empty entry, which would search the
    // current directory.
    EXPECT_NE(QVPathScan("QVPATH.PTH", where), 0u);

    ForgetSearchState();
    std::string binary;
    // 37 is odd, so every 256 steps give each byte value once; the file holds NUL, CR and LF 16
    // times each and begins with a NUL.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37) & 0xFF);
    dir.Write("bin/QVPATH.PTH", binary);
    LoadQVPath((dir / "bin/").c_str());
    ASSERT_NE(hQVPath, 0u);
    EXPECT_NE(QVPathScan("nothing-here.txt", where), 0u);
}

TEST_F(QVPathTest, ScanTakesFirstEntryThatHoldsTheFile) {
    dir.Write("one/other.txt", "x");
    dir.Write("two/MAIN.TXT", "x");
    dir.Write("three/MAIN.TXT", "x");
    // The first entry lacks MAIN.TXT and the last two both have it, so the scan has to pass over a
    // miss and then stop at the first hit.
    dir.Write("QVPATH.PTH", CrLf({dir / "one/", dir / "two/", dir / "three/"}));
    LoadQVPath((dir / "").c_str());
    GuardedPath where;
    EXPECT_EQ(QVPathScan("MAIN.TXT", where.get()), 0u);
    // The buffer receives the entry alone, without the file name.
    EXPECT_EQ(std::string(where.get()), dir / "two/");
    EXPECT_EQ(QVPathScan("main.txt", where.get()), 0u); // letter case matched when needed
    EXPECT_EQ(std::string(where.get()), dir / "two/");
    EXPECT_NE(QVPathScan("absent.txt", where.get()), 0u);
    // A failed scan empties the buffer, which held the directory found before.
    EXPECT_STREQ(where.get(), "");
    EXPECT_NE(QVPathScan(nullptr, where.get()), 0u);
    EXPECT_NE(QVPathScan("MAIN.TXT", nullptr), 0u);
    EXPECT_TRUE(where.GuardIntact());
}

TEST_F(QVPathTest, EntryWithoutSeparatorIsGluedToTheName) {
    dir.Write("DOCS/MANUAL.TXT", "x");
    dir.Write("QVPATH.PTH", CrLf({dir / "DOCS"}));
    LoadQVPath((dir / "").c_str());
    char where[QvPathBufferSize];
    // Entry and name are joined as they stand, giving "DOCSMANUAL.TXT", so the file inside DOCS is
    // not seen.
    EXPECT_NE(QVPathScan("MANUAL.TXT", where), 0u);
    dir.Write("DOCSMANUAL.TXT", "x"); // what the glued name really names
    // Found without loading again: the list holds only entries, and the disk is looked at during
    // each scan.
    EXPECT_EQ(QVPathScan("MANUAL.TXT", where), 0u);
    EXPECT_EQ(std::string(where), dir / "DOCS");
}

TEST_F(QVPathTest, EmptyEntryIsTheCurrentDirectoryAtItsPlace) {
    dir.Write("first/a.txt", "x");
    dir.Write("cwd/a.txt", "x");
    dir.Write("cwd/b.txt", "x");
    dir.Write("last/b.txt", "x");
    // Each name exists in two places: a.txt shows that the entry before the empty one wins, b.txt
    // that the empty one wins over the entry after it.
    dir.Write("QVPATH.PTH", CrLf({dir / "first/", "", dir / "last/"}));
    ScopedCwd cwd(dir / "cwd");
    LoadQVPath((dir / "").c_str());
    char where[QvPathBufferSize];
    EXPECT_EQ(QVPathScan("a.txt", where), 0u);
    EXPECT_EQ(std::string(where), dir / "first/");
    EXPECT_EQ(QVPathScan("b.txt", where), 0u);
    // An empty result also follows a failed scan, so only the return value tells the two apart.
    EXPECT_STREQ(where, ""); // found in the current directory
}

TEST_F(QVPathTest, LongEntriesAreFoundOverlongOnesAndDirectoriesAreNot) {
    std::string deep = DeepDirectory(dir, 300);
    std::string deepRelative = deep.substr(dir.path().size() + 1);
    dir.Write(deepRelative + "long-name.txt", "x"); // entry + name is 300 bytes and more
    dir.Write("short/long-name.txt", "x");
    dir.Write("short/other.txt", "x");
    std::filesystem::create_directories(dir / "asdir/dir.txt"); // a directory of that name
    const std::string overlong = deep + std::string(QvMaxPath, 'e') + "/"; // no path holds it
    // The overlong entry comes first, so the later finds prove that it is passed over and does not
    // end the search.
    dir.Write("QVPATH.PTH", CrLf({overlong, deep, dir / "asdir/", dir / "short/"}));
    LoadQVPath((dir / "").c_str());
    GuardedPath where;
    EXPECT_EQ(QVPathScan("long-name.txt", where.get()), 0u);
    EXPECT_EQ(std::string(where.get()), deep);
    EXPECT_EQ(QVPathScan("other.txt", where.get()), 0u);
    EXPECT_EQ(std::string(where.get()), dir / "short/");
    EXPECT_NE(QVPathScan("dir.txt", where.get()), 0u);
    EXPECT_TRUE(where.GuardIntact());
}

TEST_F(QVPathTest, NoPathFileFindsNothing) {
    LoadQVPath((dir / "").c_str());
    EXPECT_EQ(hQVPath, 0u);
    // Filled beforehand, so that the empty string below must have been written by the scan, even
    // with no list loaded.
    char where[QvPathBufferSize] = "garbage";
    EXPECT_NE(QVPathScan("QVPATH.PTH", where), 0u);
    EXPECT_STREQ(where, "");
}

} // namespace
