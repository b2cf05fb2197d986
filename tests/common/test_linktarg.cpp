// Link-target records from ;file(), ;indxf() and ;toc() parameters.
#include <gtest/gtest.h>

#include <string>

#include "common/linktarg.h"

namespace {

// Checks how CreateNewFile turns a link parameter into a record of directory, file and node,
// filling gaps from the link name and directory passed with it. The tests also cover the record's
// own copies, its flag, and null or very long arguments. Each record is released with FreeNewFile.
TEST(CreateNewFile, SplitsDirectoryFileAndNode) {
    // The first space after any leading blanks ends the path, and the rest, less its leading
    // blanks, is the node. The path is cut after its last `\`, `/` or `:`, and backslashes become
    // slashes: "D:\DOCS\MAIN.TXT" gives "D:/DOCS/" and "MAIN.TXT". Without a directory or node,
    // "/here/" or "Setup" steps in.
    struct Case {
        const char *param;
        const char *dir, *file, *node;
    } cases[] = {
        {"D:\\DOCS\\MAIN.TXT Intro", "D:/DOCS/", "MAIN.TXT", "Intro"},
        {"/srv/docs/MAIN.TXT Intro", "/srv/docs/", "MAIN.TXT", "Intro"},
        {"MAIN.TXT", "/here/", "MAIN.TXT", "Setup"},          // own directory and node
        {"D:CONTENTS.TXT Contents", "D:", "CONTENTS.TXT", "Contents"},
        {"MAIN.TXT     Getting started  ", "/here/", "MAIN.TXT", "Getting started  "},
        {"   MAIN.TXT Intro", "/here/", "MAIN.TXT", "Intro"},  // leading blanks skipped
        {"", "/here/", "", "Setup"},
        {"     ", "/here/", "", "Setup"},
        {"docs/", "docs/", "", "Setup"},                      // a directory alone
        {"a\\b/c:d\\FILE.TXT n", "a/b/c:d/", "FILE.TXT", "n"}, // the last separator counts
        {"x:y:Z.TXT", "x:y:", "Z.TXT", "Setup"},
        {"MAIN.TXT\tTabbed", "/here/", "MAIN.TXT\tTabbed", "Setup"}, // a tab is no blank
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.param);
        NEWFILE *p = CreateNewFile(c.param, "Setup", "/here/", TRUE);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->pDirName, c.dir);
        EXPECT_STREQ(p->pFileName, c.file);
        EXPECT_STREQ(p->pNodeName, c.node);
        EXPECT_EQ(p->DeleteReq, TRUE);
        EXPECT_EQ(p->Level, 0);
        FreeNewFile(p);
    }
}

TEST(CreateNewFile, OwnCopiesAndFlags) {
    char param[] = "MAIN.TXT Node";
    char link[] = "Link";
    char dir[] = "/d/";
    NEWFILE *p = CreateNewFile(param, link, dir, FALSE);
    ASSERT_NE(p, nullptr);
    param[0] = link[0] = dir[1] = '#'; // the record holds copies
    EXPECT_STREQ(p->pFileName, "MAIN.TXT");
    EXPECT_STREQ(p->pDirName, "/d/");
    EXPECT_EQ(p->DeleteReq, FALSE);
    FreeNewFile(p);

    // The link and directory were altered above, so this record shows "#ink" and "/#/" while p
    // kept the old text. The flag 7 must be stored as TRUE itself for the comparison to hold.
    NEWFILE *q = CreateNewFile("X.TXT", link, dir, 7); // any true value is TRUE
    EXPECT_EQ(q->DeleteReq, TRUE);
    EXPECT_STREQ(q->pNodeName, "#ink");
    EXPECT_STREQ(q->pDirName, "/#/");
    FreeNewFile(q);
}

TEST(CreateNewFile, NullAndHugeArguments) {
    // Null arguments give empty strings, not null pointers, so the fields can be read without a
    // check.
    NEWFILE *p = CreateNewFile(nullptr, nullptr, nullptr, TRUE);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->pDirName, "");
    EXPECT_STREQ(p->pFileName, "");
    EXPECT_STREQ(p->pNodeName, "");
    FreeNewFile(p);
    FreeNewFile(nullptr);

    // Each part exceeds 65535 characters, so a length cut to 16 bits would show up in the sizes.
    // The directory counts 70001 because it keeps its slash.
    std::string huge = std::string(70000, 'd') + "/" + std::string(70000, 'f') + " " +
                       std::string(70000, 'n');
    NEWFILE *h = CreateNewFile(huge.c_str(), "L", "/", FALSE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(h->pDirName).size(), 70001u);
    EXPECT_EQ(std::string(h->pFileName).size(), 70000u);
    EXPECT_EQ(std::string(h->pNodeName).size(), 70000u);
    FreeNewFile(h);
}

} // namespace
