// Conversion of Info manuals, node by node: menus, references, index, markers, compression,
// split files and damaged input.
#include <gtest/gtest.h>

#include "infoconv/infoconv.h"
#include "infoconv/infoparse.h"
#include "infofixture.h"
#include "tests/support/scratch.h"

using infotest::HasLine;
using infotest::HasShownLine;
using infotest::InfoNode;
using infotest::NodesOf;

namespace {

// The converted text of an Info file held in memory (manual "m", file m.txt).
std::string Convert(const std::string &Info, std::vector<std::string> *pNotes = nullptr) {
  InfoManual M;
  M.Name = "m";
  ParseInfoText(Info, "m.info", M);
  // Starts the list with what the parser reported, so that a test sees the notes of parsing and of
  // conversion together.
  std::vector<std::string> notes = M.Notes;
  std::string out = ConvertInfoManual(M, "", nullptr, notes);
  if (pNotes) *pNotes = notes;
  return out;
}

// A manual whose Top node has Body, beside the nodes Usage and Intro.
std::string WithTop(const std::string &Body) {
  // Top comes first and carries the text under test. "Up: (dir)" points out of the manual and so
  // adds a redirect node to the output, while Usage opens with an underlined heading that differs
  // from its node name.
  return infotest::Preamble("m") + InfoNode("m", "Top", "Next: Intro,  Up: (dir)", Body) +
         InfoNode("m", "Intro", "Next: Usage,  Prev: Top,  Up: Top", "Intro text.\n") +
         InfoNode("m", "Usage", "Prev: Intro,  Up: Top", "\n3 Usage\n*******\n\nHow.\n");
}

// Looks for a part of a note, so a test need not repeat the full message. An empty list gives
// false.
bool AnyNoteHas(const std::vector<std::string> &Notes, const std::string &Part) {
  for (const std::string &n : Notes)
    if (n.find(Part) != std::string::npos) return true;
  return false;
}

TEST(InfoConvert, NodesKeepNamesTitlesAndHeaderLinks) {
  auto nodes = NodesOf(Convert(WithTop("Hello.\n")));
  ASSERT_EQ(nodes.size(), 4u);   // the three nodes and the redirect of Up: (dir)
  // rfind with position 0 can match only at the very start, so this tests for a prefix without
  // searching the whole text.
  EXPECT_EQ(Convert(WithTop("x\n")).rfind(";start(Top)", 0), 0u) << "Top opens the file";
  const auto &top = nodes["Top"];
  // The body "Hello." has no underlined heading, so the title falls back to the node name; Usage
  // below shows the other case.
  EXPECT_TRUE(HasLine(top, ";title() Top"));
  EXPECT_TRUE(HasLine(top, ";toc() m.txt Top"));
  // Top has no Prev link, and the line closes up without leaving a gap for it.
  EXPECT_TRUE(HasLine(top, "Next: ~Intro~  Up: ~(dir)~"));
  EXPECT_TRUE(HasLine(nodes["Usage"], ";title() 3 Usage")) << "the heading is the title";
  EXPECT_TRUE(HasLine(nodes["Usage"], "Prev: ~Intro~  Up: ~Top~"));
  // A node outside the manual is reached through a local node of the same name that forwards to
  // the other file, here Top in dir.txt.
  EXPECT_TRUE(HasLine(nodes["(dir)"], ";file() dir.txt Top"));
}

TEST(InfoConvert, MenuEntriesBecomeLinksWithTheirDescriptionsInPlace) {
  auto nodes = NodesOf(Convert(WithTop("* Menu:\n\n"
                                       "* Intro::          The start.\n"
                                       "* Using it: Usage.  How it is used.\n"
                                       "* sed: (sed)Invoking.  Another manual.\n")));
  const auto &top = nodes["Top"];
  EXPECT_TRUE(HasLine(top, "Menu:"));
  // Descriptions keep the column they had, links show their labels.
  EXPECT_TRUE(HasShownLine(top, "\u2022 Intro            The start."));
  // "* Using it: Usage." takes 18 characters and 2 spaces follow, so the description starts at
  // column 20. The shown label takes 10 characters with its bullet and needs 10 spaces. The bullet
  // counts as one character although it has three bytes in UTF-8.
  EXPECT_TRUE(HasShownLine(top, "\u2022 Using it          How it is used."));
  EXPECT_TRUE(HasShownLine(top, "\u2022 sed                  Another manual."));
  // The hidden part of a label's link names the redirect node that leads on.
  EXPECT_TRUE(HasLine(top, "\u2022 ~Intro~            The start."));
  EXPECT_TRUE(HasLine(top, "\u2022 ~Using it;;Usage~          How it is used."));
  EXPECT_TRUE(HasLine(top, "\u2022 ~sed;;(sed)Invoking~                  Another manual."));
  // The redirect node bears the whole link text, label and hidden part together, and forwards to
  // the real node. A target in another manual works the same way, with that manual's file in the
  // tag.
  EXPECT_TRUE(HasLine(nodes["Using it;;Usage"], ";file() m.txt Usage"));
  EXPECT_TRUE(HasLine(nodes["sed;;(sed)Invoking"], ";file() sed.txt Invoking"));
}

TEST(InfoConvert, CrossReferencesReadAsWords) {
  // The cases cover "*Note" giving "See" and "*note" giving "see", a word "see" already there not
  // being doubled, and a target ending at a period or comma. A reference to a node that does not
  // exist keeps its words but gets no link, and DEL characters around a label let it contain a
  // colon.
  struct Case {
    const char *pInfo;
    const char *pShown;
  } cases[] = {
      {"*Note Usage::, for more.", "See ~Usage~, for more."},
      {"(*note Usage::)", "(see ~Usage~)"},
      {"described in *note Usage::.", "described in ~Usage~."},
      {"*Note how to use it: Usage.", "See ~how to use it;;Usage~."},
      {"*note Invoking: (sed)Invoking sed, too", "see ~Invoking;;(sed)Invoking sed~, too"},
      {"*note (grep)::", "see ~(grep)~"},
      {"*note Missing node::", "see Missing node"},
      {"a *note without colon", "a *note without colon"},
      {"x *note \x7f" "a:b\x7f: Usage.", "x see ~a:b;;Usage~."},
  };
  for (const Case &c : cases) {
    auto nodes = NodesOf(Convert(WithTop(std::string(c.pInfo) + "\n")));
    EXPECT_TRUE(HasLine(nodes["Top"], c.pShown)) << c.pInfo << "\n" << testing::PrintToString(nodes["Top"]);
  }
}

TEST(InfoConvert, ReferenceOverALineEndIsJoinedWhereItBegins) {
  // The label is broken after "the". The line end and the indentation after it shrink to one
  // space, giving "the usage", and the period stays with the link.
  auto nodes = NodesOf(Convert(WithTop("   see *note the\n   usage: Usage. And the rest\nof it.\n")));
  const auto &top = nodes["Top"];
  EXPECT_TRUE(HasLine(top, "   see ~the usage;;Usage~.")) << testing::PrintToString(top);
  // What follows the reference on its second source line becomes a line of its own and keeps that
  // line's indentation of three spaces.
  EXPECT_TRUE(HasLine(top, "   And the rest"));
  EXPECT_TRUE(HasLine(top, "of it."));
}

TEST(InfoConvert, MarkerCharactersAndTagLikeLinesStayText) {
  auto nodes = NodesOf(Convert(WithTop("cd ~/src ^C `ls`\n;start(x) is text\n\ttab\n")));
  const auto &top = nodes["Top"];
  // A tilde in the text would open a link, so it and the other marker characters are replaced by
  // similar-looking Unicode characters.
  EXPECT_TRUE(HasLine(top, "cd \u223c/src \u02c6C \u02cbls\u02cb"));
  // Tag lines begin with a semicolon in the first column; the added space moves the text out of
  // that position.
  EXPECT_TRUE(HasLine(top, " ;start(x) is text"));
  EXPECT_TRUE(HasLine(top, "        tab"));
  EXPECT_EQ(nodes.count("x"), 0u);
}

TEST(InfoConvert, IndexEntriesGatherInOneNodeThatEveryNodeOffers) {
  // The index marker contains NUL bytes, so its length of 11 is given; without it the string would
  // end before its first byte. The entries are out of order, one label contains a colon, and one
  // entry runs over two lines.
  std::string info = infotest::Preamble("m") +
                     InfoNode("m", "Top", "Next: Usage", "* Menu:\n\n* Usage::\n* Index::\n") +
                     InfoNode("m", "Usage", "Up: Top", "Use it.\n") +
                     InfoNode("m", "Index", "Up: Top",
                              "Index\n*****\n\n" + std::string("\0\b[index\0\b]", 11) + "\n" +
                                  "* Menu:\n\n"
                                  "* zebra:                 Usage.      (line 3)\n"
                                  "* ls:                    Usage.      (line 6)\n"
                                  "* ls <1>:                Top.\n"
                                  "                                     (line 9)\n"
                                  "* range: flag:           Usage.      (line 7)\n");
  std::string text = Convert(info);
  auto nodes = NodesOf(text);
  ASSERT_TRUE(nodes.count("Index of m")) << text;
  const auto &index = nodes["Index of m"];
  std::vector<std::string> lines;
  // The opening tilde is at position 2, so the search from 3 finds the closing one. Cutting there
  // leaves the link alone, for example "  ~ls;;Usage~", without whatever follows it on the line.
  for (const std::string &l : index)
    if (l.rfind("  ~", 0) == 0) lines.push_back(l.substr(0, l.find('~', 3) + 1));
  // Entries are sorted by label. "ls <1>" loses its number and becomes a second "ls", told apart
  // by its target, and "range: flag" is not cut at its inner colon.
  std::vector<std::string> expected = {"  ~ls;;Usage~", "  ~ls;;Top~", "  ~range: flag;;Usage~",
                                       "  ~zebra;;Usage~"};
  EXPECT_EQ(lines, expected);
  // The tag must also be in the original Index node and in the gathered index itself, so that the
  // index can be opened from each of them.
  for (const char *pNode : {"Top", "Usage", "Index", "Index of m"})
    EXPECT_TRUE(HasLine(nodes[pNode], ";indxf() m.txt Index of m")) << pNode;
  EXPECT_TRUE(HasLine(nodes["ls;;Top"], ";file() m.txt Top"));
  // The line numbers of the source have no use in the converted menu and must be gone, including
  // the one that stood on a continuation line.
  for (const std::string &l : nodes["Index"]) EXPECT_EQ(l.find("(line"), std::string::npos) << l;
}

TEST(InfoConvert, ALongIndexGetsOneNodePerInitialLetter) {
  std::string menu = "* Menu:\n\n";
  // The first characters take turns, giving _0, b1, -2, k3, l4, _5 and so on: 60 entries for each
  // of the five, enough in total for the index to be divided.
  for (int i = 0; i < 300; ++i)
    menu += std::string("* ") + "_b-kl"[i % 5] + std::to_string(i) + ":   Usage.   (line 1)\n";
  std::string info = infotest::Preamble("m") + InfoNode("m", "Top", "", "Top.\n") +
                     InfoNode("m", "Usage", "", "Use.\n") +
                     InfoNode("m", "Index", "", std::string("\0\b[index\0\b]", 11) + "\n" + menu);
  auto nodes = NodesOf(Convert(info));
  // Only initials that have entries appear, with the symbols first. The row is compared as shown,
  // so the check does not depend on how its links are written.
  const std::string row = "  Symbols  B  K  L";
  EXPECT_TRUE(infotest::HasShownLine(nodes["Index of m"], row)) << testing::PrintToString(nodes["Index of m"]);
  ASSERT_TRUE(nodes.count("L;;Index of m"));
  const auto &l = nodes["L;;Index of m"];
  EXPECT_TRUE(HasLine(l, ";title() Index of m: L"));
  EXPECT_TRUE(infotest::HasShownLine(l, row));
  EXPECT_TRUE(HasLine(l, "Up: ~Index of m~"));
  std::size_t entries = 0;
  // The comparison gives 0 or 1 and is added up. The labels with l are those where i % 5 is 4, so
  // 300 / 5 = 60 of them must be on this page.
  for (const std::string &line : l) entries += line.rfind("  ~l", 0) == 0;
  EXPECT_EQ(entries, 60u);
  EXPECT_TRUE(nodes.count("Symbols;;Index of m"));   // "-" and "_" begin no letter
  EXPECT_FALSE(nodes.count("A;;Index of m"));
}

TEST(InfoConvert, AnchorsAndNamesThatDifferInCaseAreReachable) {
  // TagTable numbers the nodes 200, 300 and 400, so the anchor Spot at 350 lies in Usage, between
  // the start of Usage and that of usage.
  std::string info = infotest::Preamble("m") +
                     InfoNode("m", "Top", "", "*note Spot:: and *note usage:: and *note Usage::\n") +
                     InfoNode("m", "Usage", "", "Upper.\n") + InfoNode("m", "usage", "", "Lower.\n") +
                     infotest::TagTable({"Top", "Usage", "usage"}, {{"Spot", 350}});
  auto nodes = NodesOf(Convert(info));
  EXPECT_TRUE(HasLine(nodes["Spot"], ";file() m.txt Usage")) << testing::PrintToString(nodes);
  std::string lower;
  // The second of two names that differ only in case gets a suffix after "#". The test finds it by
  // its prefix and so does not depend on what the suffix is.
  for (const auto &[name, lines] : nodes)
    if (name.rfind("usage#", 0) == 0) lower = name;
  ASSERT_FALSE(lower.empty());
  EXPECT_TRUE(HasLine(nodes[lower], "Lower."));
  // Only the hidden part of the link carries the changed name; the reader still sees "usage". The
  // link to Usage, which kept its name, needs no hidden part.
  EXPECT_TRUE(HasLine(nodes["Top"], "see ~Spot~ and ~usage;;" + lower + "~ and ~Usage~"))
      << testing::PrintToString(nodes["Top"]);
}

TEST(InfoConvert, Latin1ManualIsKeptAsUtf8) {
  // The coding line at the end of the file tells how to read the text before it. Byte E9 is an e
  // with an acute accent in ISO 8859-1 and becomes the two bytes C3 A9 in UTF-8.
  std::string info = WithTop("caf\xe9\n") + "\x1f\nLocal Variables:\ncoding: iso-8859-1\nEnd:\n";
  auto nodes = NodesOf(Convert(info));
  EXPECT_TRUE(HasLine(nodes["Top"], "caf\u00e9"));
}

// Files on disk: compression, split manuals, damage.

class InfoFiles : public testing::Test {
 protected:
  qvtest::ScratchDir dir;
  std::string out() const { return dir.path() + "/out/"; }
  // Runs before each test, so the output folder exists before the first conversion writes to it.
  void SetUp() override { std::filesystem::create_directories(out()); }
  std::string ConvertFile(const std::string &Path, InfoConversion &Result) {
    // A function that returns a value cannot use ASSERT, so a failed conversion is recorded here
    // and the reading goes on. The text is read back at once because later conversions of a file m
    // write to the same m.txt.
    EXPECT_TRUE(ConvertInfoFile(Path.c_str(), out(), "", Result)) << Path;
    return qvtest::ReadFile(Result.OutputPath);
  }
};

TEST_F(InfoFiles, GzipAndXzConvertAsThePlainFile) {
  std::string info = WithTop("* Menu:\n\n* Intro::\n");
  InfoConversion plain, gz, xz;
  std::string expected = ConvertFile(dir.Write("m.info", info), plain);
  EXPECT_EQ(plain.OutputPath, out() + "m.txt");
  // Counts the nodes of the manual only; the redirect made for "Up: (dir)" is not included.
  EXPECT_EQ(plain.Nodes, 3u);
  // The variants lie in folders of their own and keep the base name m, because the manual's name
  // appears in the converted text and has to be the same for the results to match.
  EXPECT_EQ(ConvertFile(dir.Write("gz/m.info.gz", infotest::Gzip(info)), gz), expected);
  EXPECT_EQ(ConvertFile(dir.Write("xz/m.info.xz", infotest::Xz(info)), xz), expected);
  // Recognised by content: a gzip file without a telling name.
  EXPECT_EQ(ConvertFile(dir.Write("odd/m.info", infotest::Gzip(info)), gz), expected);
  EXPECT_TRUE(gz.Notes.empty()) << testing::PrintToString(gz.Notes);
}

TEST_F(InfoFiles, SplitManualIsReadThroughItsIndirectTable) {
  // The table names the pieces without ".gz", while the files on disk have it, so finding them
  // must allow for the compressed name. The main file holds no node itself.
  std::string main = infotest::Preamble("m") + "\x1f\nIndirect:\nm.info-1: 100\nm.info-2: 900\n" +
                     infotest::TagTable({"Top", "Intro", "Usage"}, {}, true);
  dir.Write("m.info.gz", infotest::Gzip(main));
  dir.Write("m.info-1.gz", infotest::Gzip(infotest::Preamble("m") + InfoNode("m", "Top", "Next: Intro", "Start.\n") +
                                          InfoNode("m", "Intro", "Next: Usage", "Middle.\n")));
  dir.Write("m.info-2.gz", infotest::Gzip(infotest::Preamble("m") + InfoNode("m", "Usage", "Prev: Intro", "End.\n")));
  InfoConversion result;
  // Only the main file is passed; the pieces have to be found beside it.
  auto nodes = NodesOf(ConvertFile(dir / "m.info.gz", result));
  EXPECT_EQ(result.Nodes, 3u);
  EXPECT_TRUE(result.Notes.empty()) << testing::PrintToString(result.Notes);
  EXPECT_TRUE(HasLine(nodes["Top"], "Start."));
  EXPECT_TRUE(HasLine(nodes["Intro"], "Middle."));
  EXPECT_TRUE(HasLine(nodes["Usage"], "End."));
  // Intro is in the first piece and Usage in the second, so links are resolved only against the
  // whole manual, not piece by piece.
  EXPECT_TRUE(HasLine(nodes["Usage"], "Prev: ~Intro~"));
}

TEST_F(InfoFiles, DamagedInputConvertsWhatItCanAndSaysWhatItCouldNot) {
  std::string good = WithTop("Top text.\n");
  std::string noise;   // text that does not compress, so that half the file loses nodes
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same letters on
  // every run.
  for (unsigned seed = 1; noise.size() < 20000; seed = seed * 1103515245u + 12345u)
    noise += static_cast<char>('a' + (seed >> 16) % 26);
  // Noise comes last and makes up nearly all of the compressed data, so a cut in the middle falls
  // inside it and leaves the three nodes before it readable.
  std::string gz = infotest::Gzip(good + InfoNode("m", "Noise", "", noise + "\n"));
  struct Case {
    const char *pName;
    std::string Bytes;
    std::vector<std::string> Nodes;   // Info nodes expected in the result
    const char *pNote;                // part of a note expected
  } cases[] = {
      {"wrong tag table", good + infotest::TagTable({"Top", "Intro", "Usage", "Gone"}),
       {"Top", "Intro", "Usage"}, "the tag table lists 4 nodes"},
      {"garbled tag table", good + "\x1f\nTag Table:\nrubbish\nNode: Top\x7f" "12\n\x1f\nEnd Tag Table\n",
       {"Top", "Intro", "Usage"}, "not entries"},
      {"missing separator",
       infotest::Preamble("m") + InfoNode("m", "Top", "", "One.\n") + "File: m.info,  Node: Lost,  Up: Top\n\nTwo.\n",
       {"Top", "Lost"}, "no node separator"},
      {"truncated gzip", gz.substr(0, gz.size() / 2), {"Top", "Intro", "Usage"}, "truncated gzip data"},
      {"missing piece", infotest::Preamble("m") + "\x1f\nIndirect:\nm.info-1: 100\n" +
                            InfoNode("m", "Top", "", "Here.\n"),
       {"Top"}, "the piece m.info-1 is missing"},
  };
  for (const Case &c : cases) {
    // Each case has its own folder, so the missing piece cannot be supplied by files of another
    // case.
    std::string path = dir.Write(std::string(c.pName) + "/m.info", c.Bytes);
    InfoConversion result;
    auto nodes = NodesOf(ConvertFile(path, result));
    // Checks only that the expected nodes are there, since the output also holds redirect nodes
    // such as "(dir)".
    for (const std::string &name : c.Nodes) EXPECT_TRUE(nodes.count(name)) << c.pName << ": " << name;
    EXPECT_TRUE(AnyNoteHas(result.Notes, c.pNote)) << c.pName << ": " << testing::PrintToString(result.Notes);
  }
}

TEST_F(InfoFiles, NothingToConvertIsAFailureWithAReason) {
  // The gzip and bzip2 cases have recognisable first bytes but no usable data behind them, so
  // their notes must name the format instead of only saying that no node was found.
  struct Case {
    const char *pName;
    std::string Bytes;
    const char *pNote;
  } cases[] = {
      {"empty", "", "no node could be read"},
      {"not info", "just some text\nwithout nodes\n", "no node could be read"},
      {"binary", std::string("\x1f\x8b\x08\x00garbage\x00\xff", 14), "gzip data"},
      {"bzip2", "BZh91AY&SY", "bzip2"},
  };
  for (const Case &c : cases) {
    std::string path = dir.Write(std::string(c.pName) + "/m.info", c.Bytes);
    InfoConversion result;
    EXPECT_FALSE(ConvertInfoFile(path.c_str(), out(), "", result)) << c.pName;
    EXPECT_TRUE(AnyNoteHas(result.Notes, c.pNote)) << c.pName << ": " << testing::PrintToString(result.Notes);
  }
  InfoConversion result;
  EXPECT_FALSE(ConvertInfoFile((dir / "absent.info").c_str(), out(), "", result));
  // This is the beginning of the system's own message for a file that does not exist, so the
  // reason comes from opening the file and not from its contents.
  EXPECT_TRUE(AnyNoteHas(result.Notes, "No such file"));
}

}  // namespace
