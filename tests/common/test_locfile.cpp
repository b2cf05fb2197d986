// Locating a source file, and the current directory.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/filebuff.h"
#include "common/locfile.h"
#include "tests/common/pathtest.h"

namespace {

class LocateFileTest : public testing::Test {
protected:
    void SetUp() override {
        ForgetSearchState();
        dir.Write("docs/MAIN.TXT", "x");
        dir.Write("path1/MAIN.TXT", "x");
        dir.Write("path1/ONLY.TXT", "x");
        dir.Write("cwd/HERE.TXT", "x");
        dir.Write("cwd/sub/DEEP.TXT", "x");
        dir.Write("QVPATH.PTH", CrLf({dir / "path1/"}));
    }
    void TearDown() override { ForgetSearchState(); }
    void LoadPath() { LoadQVPath((dir / "").c_str()); }
    ScratchDir dir;
};

TEST_F(LocateFileTest, NamedDirectoryThenSearchPath) {
    LoadPath();
    ScopedCwd cwd(dir / "cwd");
    const std::string docs = dir / "docs/";
    const std::string path1 = dir / "path1/";
    const std::string docsBackslashed = dir.path() + "\\docs\\";
    struct Case {
        const char *file;
        const char *directory;   // null allowed
        APIRET rc;               // 0 or nonzero
        std::string where;
    } cases[] = {
        {"MAIN.TXT", docs.c_str(), 0, docs},                 // the named directory wins
        {"ONLY.TXT", docs.c_str(), 0, path1},                // else the search path
        {"main.txt", docs.c_str(), 0, docs},                 // letter case matched when needed
        {"MAIN.TXT", docsBackslashed.c_str(), 0, docs},      // `\` taken as `/`
        {"HERE.TXT", nullptr, 0, ""},                        // null: the current directory
        {"HERE.TXT", "", 0, ""},
        {"sub/DEEP.TXT", nullptr, 0, ""},                    // directory + name opens it
        {"ONLY.TXT", nullptr, 0, path1},
        {"NONE.TXT", docs.c_str(), 1, ""},
        {"", docs.c_str(), 1, ""},                           // a directory is not a file
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " in " << (c.directory ? c.directory : "(null)"));
        GuardedPath actual;
        APIRET rc = LocateFile(c.file, c.directory, actual.get());
        EXPECT_EQ(rc != 0, c.rc != 0);
        EXPECT_EQ(std::string(actual.get()), c.where);
        EXPECT_TRUE(actual.GuardIntact());
        if (rc == 0) {
            EXPECT_TRUE(QvFileCanBeOpened((std::string(actual.get()) + c.file).c_str()));
        }
    }
}

// What cannot be opened for reading, or is no regular file, is not found at that place: the
// search goes on along the path, and a named pipe or a device does not hold the search up.
TEST_F(LocateFileTest, WhatCannotBeReadIsPassedOver) {
    LoadPath();
    std::filesystem::create_directory(dir / "docs/ONLY.TXT");
    ASSERT_EQ(mkfifo((dir / "docs/PIPE.TXT").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "path1/PIPE2.TXT").c_str(), 0600), 0);
    dir.Write("path1/PIPE.TXT", "x");
    std::filesystem::create_symlink("/dev/zero", dir / "docs/ZERO.TXT");
    dir.Write("path1/ZERO.TXT", "x");
    for (const char *device : {"zero", "urandom", "null"}) {
        GuardedPath actual;
        EXPECT_NE(LocateFile(device, "/dev/", actual.get()), 0u) << device;
        EXPECT_STREQ(actual.get(), "");
        EXPECT_FALSE(QvFileCanBeOpened((std::string("/dev/") + device).c_str())) << device;
    }
    {
        GuardedPath actual;
        EXPECT_EQ(LocateFile("ZERO.TXT", (dir / "docs/").c_str(), actual.get()), 0u);
        EXPECT_EQ(std::string(actual.get()), dir / "path1/");
    }
    const std::string docs = dir / "docs/";
    GuardedPath actual;
    EXPECT_EQ(LocateFile("ONLY.TXT", docs.c_str(), actual.get()), 0u);
    EXPECT_EQ(std::string(actual.get()), dir / "path1/");
    EXPECT_EQ(LocateFile("PIPE.TXT", docs.c_str(), actual.get()), 0u);
    EXPECT_EQ(std::string(actual.get()), dir / "path1/");
    EXPECT_NE(LocateFile("PIPE2.TXT", docs.c_str(), actual.get()), 0u);
    EXPECT_STREQ(actual.get(), "");
}

TEST_F(LocateFileTest, WithoutPathFileOnlyTheNamedDirectory) {
    GuardedPath actual;
    EXPECT_NE(LocateFile("ONLY.TXT", (dir / "docs/").c_str(), actual.get()), 0u);
    EXPECT_STREQ(actual.get(), "");
    EXPECT_NE(LocateFile(nullptr, "", actual.get()), 0u);
    EXPECT_NE(LocateFile("MAIN.TXT", "", nullptr), 0u);
}

TEST_F(LocateFileTest, LongDirectoriesAreTriedUpToPathMax) {
    LoadPath();
    // A document 300 bytes deep is found where it is, not only along the path.
    std::string deep = DeepDirectory(dir, 300);
    dir.Write(deep.substr(dir.path().size() + 1) + "MAIN.TXT", "x");
    dir.Write(deep.substr(dir.path().size() + 1) + "DEEPONLY.TXT", "x");
    GuardedPath actual;
    EXPECT_EQ(LocateFile("MAIN.TXT", deep.c_str(), actual.get()), 0u);
    EXPECT_EQ(std::string(actual.get()), deep);
    EXPECT_EQ(LocateFile("DEEPONLY.TXT", deep.c_str(), actual.get()), 0u);
    EXPECT_EQ(std::string(actual.get()), deep);
    // Longer than any path the system takes: not tried, and nothing is written past the buffer.
    const std::string tooLong = deep + std::string(QvMaxPath, 'd') + "/";
    EXPECT_NE(LocateFile("DEEPONLY.TXT", tooLong.c_str(), actual.get()), 0u);
    EXPECT_STREQ(actual.get(), "");
    std::string longName(QvMaxPath + 1, 'n');
    EXPECT_NE(LocateFile(longName.c_str(), "", actual.get()), 0u);
    EXPECT_TRUE(actual.GuardIntact());
}

TEST_F(LocateFileTest, FileThatVanishesAfterLocating) {
    dir.Write("docs/GONE.TXT", "a\r\n");
    char actual[QvPathBufferSize];
    ASSERT_EQ(LocateFile("GONE.TXT", (dir / "docs/").c_str(), actual), 0u);
    std::filesystem::remove(dir / "docs/GONE.TXT");
    EXPECT_EQ(PrimeFileBuffer((std::string(actual) + "GONE.TXT").c_str()), nullptr);
    EXPECT_NE(LocateFile("GONE.TXT", (dir / "docs/").c_str(), actual), 0u);
}

TEST(GetCwd, CurrentDirectoryWithoutTrailingSeparator) {
    ScratchDir dir;
    std::string real = std::filesystem::canonical(dir.path()).string();
    char buffer[512];
    {
        ScopedCwd cwd(real);
        getcwd(buffer, ULONG(sizeof buffer));
        EXPECT_EQ(std::string(buffer), real);
    }
    {
        ScopedCwd cwd("/");
        getcwd(buffer, ULONG(sizeof buffer));
        EXPECT_STREQ(buffer, "/");
    }
}

TEST(GetCwd, TooLongForTheBufferGivesDot) {
    ScratchDir dir;
    std::string deep = std::filesystem::canonical(DeepDirectory(dir, 150)).string();
    ScopedCwd cwd(deep);
    constexpr ULONG Small = 100;  // less than the path needs
    char buffer[Small + 16];
    std::memset(buffer, 0x5A, sizeof buffer);
    getcwd(buffer, Small);
    EXPECT_STREQ(buffer, ".");
    EXPECT_EQ(buffer[Small], 0x5A);

    // Exactly fitting: the text plus its NUL fill the buffer.
    std::vector<char> exact(deep.size() + 1);
    getcwd(exact.data(), ULONG(exact.size()));
    EXPECT_EQ(std::string(exact.data()), deep);
    std::vector<char> shortByOne(deep.size());
    getcwd(shortByOne.data(), ULONG(shortByOne.size()));
    EXPECT_STREQ(shortByOne.data(), ".");

    char tiny[2] = {'x', 'x'};
    getcwd(tiny, ULONG(1));
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_EQ(tiny[1], 'x');
    getcwd(tiny, ULONG(0)); // no room at all: untouched
    getcwd(nullptr, ULONG(10));
}

} // namespace
