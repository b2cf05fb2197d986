// Finding a node's start line in an open source file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "tests/common/pathtest.h"

namespace {

// Scans a file holding `bytes` for `node`; gives the line found ("" for none) and the line the
// reader hands out next ("" when completed).
struct ScanResult {
    std::string found;
    bool wasFound;
    std::string next;
    bool done;
};

ScanResult Scan(const std::string &bytes, const char *node) {
    ScratchDir dir;
    std::string file = dir.Write("SRC.TXT", bytes);
    PFILEBUFFERINFO pFBI = PrimeFileBuffer(file.c_str());
    EXPECT_NE(pFBI, nullptr);
    ScanResult result{};
    PSZ pLine = NodeScanner(node, pFBI);
    result.wasFound = pLine != nullptr;
    result.found = pLine ? pLine : "";
    free(pLine);
    result.done = FBDone(pFBI) != FALSE;
    if (PSZ pNext = GetNextLine(pFBI, nullptr)) {
        result.next = pNext;
        free(pNext);
    }
    FBClose(pFBI);
    return result;
}

TEST(NodeScanner, FindsTheStartLineOfTheNode) {
    const std::string source = CrLf({
        "text before any node",
        " ;start(Setup) with a leading blank",
        ";start(Setup;;more) a longer name",
        ";start(Setup) Installing",
        "first text line",
        ";end(Setup)",
        ";START(other)",
        "after other",
    });
    struct Case {
        const char *node;
        const char *found; // null: not found
        const char *next;
    } cases[] = {
        {"Setup", ";start(Setup) Installing", "first text line"}, // text after ')' allowed
        {"Set", nullptr, ""},                    // a prefix of another name does not match
        {"setup", ";start(Setup) Installing", "first text line"}, // letter case ignored
        {"OTHER", ";START(other)", "after other"},
        {"Setup;;more", ";start(Setup;;more) a longer name", ";start(Setup) Installing"},
        {"Missing", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        ScanResult r = Scan(source, c.node);
        EXPECT_EQ(r.wasFound, c.found != nullptr);
        if (c.found) {
            EXPECT_EQ(r.found, c.found);
        } else {
            EXPECT_TRUE(r.done); // the reader is completed
        }
        EXPECT_EQ(r.next, c.next);
    }
}

TEST(NodeScanner, OtherLineEndsAndLastLineWithoutEnd) {
    EXPECT_EQ(Scan("a\n;start(N)\nnext", "N").next, "next");
    EXPECT_EQ(Scan("a\r;start(N)\rnext", "N").next, "next");
    ScanResult last = Scan("a\r\n;start(N)", "N");
    EXPECT_TRUE(last.wasFound);
    EXPECT_TRUE(last.done);
}

TEST(NodeScanner, BinaryAndLargeFiles) {
    std::string binary;
    for (int i = 0; i < 200000; ++i)
        binary += static_cast<char>((i * 131) & 0xFF);
    EXPECT_FALSE(Scan(binary, "Node").wasFound);

    std::string big(150000, 'x'); // one line longer than the reader's buffer
    big += "\r\n;start(Far)\r\nnext\r\n";
    ScanResult far = Scan(big, "Far");
    EXPECT_TRUE(far.wasFound);
    EXPECT_EQ(far.next, "next");
}

TEST(NodeScanner, APieceOfAnOverLongLineIsNeverAStartLine) {
    // 65000 x's fill the reader's buffer: ";start(Hid)" is the same line's second piece.
    const std::string cut = std::string(MyMaxSize, 'x') + ";start(Hid) hidden\r\n";
    EXPECT_FALSE(Scan(cut + "text\r\n", "Hid").wasFound);
    ScanResult real = Scan(cut + ";start(Hid) real\r\nnext\r\n", "Hid");
    EXPECT_EQ(real.found, ";start(Hid) real");
    EXPECT_EQ(real.next, "next");
    // The same start line after a line of exactly one buffer is a line of its own.
    EXPECT_EQ(Scan(std::string(MyMaxSize, 'x') + "\n;start(Hid) own\n", "Hid").found,
              ";start(Hid) own");

    struct Seen {
        std::vector<std::string> lines;
        std::vector<ULONG> offsets;
        std::vector<ULONG> numbers;
    } seen;
    ScratchDir dir;
    PFILEBUFFERINFO pFBI = PrimeFileBuffer(dir.Write("S.TXT", cut + ";start(A)\r\n").c_str());
    ASSERT_NE(pFBI, nullptr);
    ScanStartLines(
        pFBI,
        [](PCSZ pLine, ULONG Offset, ULONG LineNo, void *p) {
            static_cast<Seen *>(p)->lines.emplace_back(pLine);
            static_cast<Seen *>(p)->offsets.push_back(Offset);
            static_cast<Seen *>(p)->numbers.push_back(LineNo);
        },
        &seen);
    FBClose(pFBI);
    EXPECT_EQ(seen.lines, std::vector<std::string>{";start(A)"});
    EXPECT_EQ(seen.offsets, std::vector<ULONG>{static_cast<ULONG>(cut.size())});
    EXPECT_EQ(seen.numbers, std::vector<ULONG>{3}); // the cut line's two pieces count as two
}

TEST(NodeScanner, NullArguments) {
    EXPECT_EQ(NodeScanner("N", nullptr), nullptr);
    ScratchDir dir;
    PFILEBUFFERINFO pFBI = PrimeFileBuffer(dir.Write("S.TXT", ";start(N)\r\n").c_str());
    ASSERT_NE(pFBI, nullptr);
    EXPECT_EQ(NodeScanner(nullptr, pFBI), nullptr);
    PSZ line = NodeScanner("N", pFBI); // nothing was read by the refused call
    EXPECT_STREQ(line, ";start(N)");
    free(line);
    FBClose(pFBI);
}

} // namespace
