// The tree walk with files made ready on worker threads reports exactly what the walk on its
// own thread reports: the same nodes, lines, links, repeats, missing files and nodes, counts
// and files found, in the same order; also when a file changes while the walk runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "linkwalk/nodewalk.h"
#include "tests/support/scratch.h"

namespace {

using qvtest::CrLf;
using qvtest::ScratchDir;
using qvtest::WriteFileBytes;
using Lines = std::vector<std::string>;

// Every event of a walk, one line each.
class Recorder : public WalkActions {
 public:
  std::vector<std::string> Log;
  std::function<void(const std::string &)> OnNode;  // told each node's name after it is logged

  void Node(ULONG Level, PCSZ LinkStr, NodeParts &Parts) override {
    std::string Line = "N " + std::to_string(Level) + " " + LinkStr + " [" +
                       std::string(NodeTitle(Parts, LinkStr)) + "]";
    for (const auto &[Offset, Len] : Parts.Lines)
      Line.append(" |").append(Parts.Text.Data() + Offset, Len);
    for (const auto &[Offset, Len] : Parts.Links)
      Line.append(" ~").append(Parts.LinkNames, Offset, Len);
    Log.push_back(Line);
    if (OnNode)
      OnNode(LinkStr);
  }
  void Repeat(ULONG Level, const std::string &Name) override {
    Log.push_back("R " + std::to_string(Level) + " " + Name);
  }
  void FileMissing(ULONG Level, const std::string &FileName) override {
    Log.push_back("FM " + std::to_string(Level) + " " + FileName);
  }
  void NodeMissing(ULONG Level, const std::string &FileName, const std::string &LinkStr,
                   const std::string &Name) override {
    Log.push_back("NM " + std::to_string(Level) + " " + FileName + " " + LinkStr + " " + Name);
  }
  void Counted(ULONG Count) override { Log.push_back("C " + std::to_string(Count)); }
  void FileFound(PCSZ pPath, const QVFILEID &Id) override {
    Log.push_back(std::string("F ") + pPath + " " + std::to_string(Id.Inode));
  }
};

// A node with a title, its own lines after it.
Lines Node(const std::string &Name, const Lines &Body) {
  Lines L{";start(" + Name + ")", ";title() Topic " + Name};
  L.insert(L.end(), Body.begin(), Body.end());
  L.push_back(";end(" + Name + ")");
  return L;
}

Lines Join(std::initializer_list<Lines> Parts) {
  Lines All;
  for (const Lines &P : Parts)
    All.insert(All.end(), P.begin(), P.end());
  return All;
}

std::string FileName(int k) { return "F" + std::to_string(k) + ".TXT"; }

// File k of a tree or chain: a top node linking three nodes and back to itself; the second
// and third send the walk on to files Next1 and Next2 (none when negative).
std::string TreeFile(int k, int Next1, int Next2) {
  const std::string P = "N" + std::to_string(k) + ".";
  auto Tag = [](int Next) {
    return Next < 0 ? Lines{"no file here"} : Lines{";file() " + FileName(Next) + " N" + std::to_string(Next) + ".0"};
  };
  return CrLf(Join({Node(P + "0", {"See ~" + P + "1~, ~" + P + "2~ and ~" + P + "3~.", "Back to ^" + P + "0^."}),
                    Node(P + "1", {"Text of one, `literal` and ~" + P + "0~."}),
                    Node(P + "2", Tag(Next1)), Node(P + "3", Tag(Next2))}));
}

struct Shape {
  const char *Name;
  std::function<void(const std::string &Dir)> Write;  // Dir ends in '/'
  const char *StartFile, *StartNode;
};

void WriteBinaryTree(const std::string &Dir) {
  constexpr int Files = 31;
  for (int k = 0; k < Files; k++)
    WriteFileBytes(Dir + FileName(k), TreeFile(k, 2 * k + 1 < Files ? 2 * k + 1 : -1,
                                                2 * k + 2 < Files ? 2 * k + 2 : -1));
}

void WriteChain(const std::string &Dir) {
  constexpr int Files = 40;
  for (int k = 0; k < Files; k++)
    WriteFileBytes(Dir + FileName(k), TreeFile(k, k + 1 < Files ? k + 1 : -1, -1));
}

// A hub whose tags stand out of the walk's order, name missing files and nodes, a sub folder
// under two letter cases, and a file only a node the walk never reaches names.
void WriteHub(const std::string &Dir) {
  WriteFileBytes(Dir + "HUB.TXT",
                 CrLf(Join({Node("H0", {"~H6~ ~H1~ ~H2~ ~H3~ ~H4~ ~H5~ ~H7~"}),
                            Node("H1", {";file() C.TXT C0"}), Node("H2", {";file() A.TXT A0"}),
                            Node("H3", {";file() MISSING.TXT M0"}), Node("H4", {";file() sub/D.TXT D0"}),
                            Node("H5", {";file() SUB/d.txt D0"}), Node("H6", {";file() B.TXT B0"}),
                            Node("H7", {";file() A.TXT NOPE"}), Node("H9", {";file() NEVER.TXT V0"})})));
  for (const char *Letter : {"A", "B", "C", "V"}) {
    const std::string L = Letter;
    WriteFileBytes(Dir + (L == "V" ? std::string("NEVER") : L) + ".TXT",
                   CrLf(Join({Node(L + "0", {"~" + L + "1~ and ^H0^"}), Node(L + "1", {"end of " + L})})));
  }
  WriteFileBytes(Dir + "sub/D.TXT", CrLf(Join({Node("D0", {"in a folder, ~D1~"}), Node("D1", {"x"})})));
}

// A file whose tags name itself, once a node met again and once a node not yet taken.
void WriteSelf(const std::string &Dir) {
  WriteFileBytes(Dir + "SELF.TXT", CrLf(Join({Node("S0", {"~S1~ ~S2~"}), Node("S1", {";file() SELF.TXT S3"}),
                                              Node("S2", {";file() SELF.TXT S0"}), Node("S3", {"last"})})));
}

// A first file too long to be held whole by the reader, before a small tree.
void WriteLongFirst(const std::string &Dir) {
  Lines Body;
  for (int i = 0; i < 1500; i++)
    Body.push_back("A long line of text, number " + std::to_string(i) + ", to pass the reader's buffer.");
  WriteFileBytes(Dir + "LONG.TXT",
                 CrLf(Join({Node("L0", {"~L1~ ~L2~"}), Node("L1", Body), Node("L2", {";file() F0.TXT N0.0"})})));
  for (int k = 0; k < 7; k++)
    WriteFileBytes(Dir + FileName(k), TreeFile(k, 2 * k + 1 < 7 ? 2 * k + 1 : -1, 2 * k + 2 < 7 ? 2 * k + 2 : -1));
}

// Nodes of a file made ahead asked for under names other than their start lines give (another
// letter case, a name with a ')' that ends the start line's name early, blanks around it), a
// start line given twice, and a file reached under two spellings of its folder, whose file tag
// names no folder.
void WriteOtherNames(const std::string &Dir) {
  WriteFileBytes(Dir + "ODD.TXT",
                 CrLf(Join({Node("O0", {"~O1~ ~O2~ ~O4~ ~O5~"}), Node("O1", {";file() A.TXT a0"}),
                            Node("O2", {";file() A.TXT A0"}), Node("O4", {";file() " + Dir + "sub/S.TXT S0"}),
                            Node("O5", {";file() " + Dir + "SUB/s.txt S2"})})));
  WriteFileBytes(Dir + "A.TXT",
                 CrLf(Join({Node("A0", {"~A1~ ~a1~ ~ A3 ~ ~B)C~ ~B~ and `A` ~A2~"}), Node("A1", {"first A1"}),
                            Node("A1", {"second A1"}), Node("A3", {"blanks around"}),
                            {";start(B)C) first", "B and B)C", ";end(B)", "only B)C", ";end(B)C)"},
                            Node("A2", {";file() B.TXT B0"})})));
  WriteFileBytes(Dir + "B.TXT", CrLf(Join({Node("B0", {"~B1~"}), Node("B1", {"end of B"})})));
  WriteFileBytes(Dir + "sub/S.TXT", CrLf(Join({Node("S0", {"~S1~"}), Node("S1", {";file() T.TXT T0"}),
                                                Node("S2", {";file() T.TXT T1"})})));
  WriteFileBytes(Dir + "sub/T.TXT", CrLf(Join({Node("T0", {"in the folder"}), Node("T1", {"from the other spelling"})})));
}

const Shape Shapes[] = {
    {"binary tree of files", WriteBinaryTree, "F0.TXT", "N0.0"},
    {"chain of files", WriteChain, "F0.TXT", "N0.0"},
    {"hub with tags out of order", WriteHub, "HUB.TXT", "H0"},
    {"file that tags itself", WriteSelf, "SELF.TXT", "S0"},
    {"long first file", WriteLongFirst, "LONG.TXT", "L0"},
    {"nodes asked for under other names", WriteOtherNames, "ODD.TXT", "O0"},
};

std::vector<std::string> Walk(const std::string &Dir, const Shape &S, unsigned Workers, bool LinksOnly,
                              const std::function<void(const std::string &)> &OnNode = nullptr,
                              bool TrimBlanks = false) {
  WalkRules Rules;
  Rules.AheadWorkers = Workers;
  Rules.LinksOnly = LinksOnly;
  Rules.TrimBlanks = TrimBlanks;
  Recorder R;
  R.OnNode = OnNode;
  const ULONG Count = WalkNodes(Dir.c_str(), S.StartFile, S.StartNode, Rules, R);
  R.Log.push_back("total " + std::to_string(Count));
  return R.Log;
}

TEST(WalkThreads, EveryShapeWalksAsOnOneThread) {
  for (const Shape &S : Shapes) {
    SCOPED_TRACE(S.Name);
    ScratchDir Scratch;
    const std::string Dir = Scratch.path() + "/";
    S.Write(Dir);
    for (bool LinksOnly : {false, true}) {
      for (bool TrimBlanks : {false, true}) {
        SCOPED_TRACE(TrimBlanks ? "names trimmed" : "names whole");
        const std::vector<std::string> Alone = Walk(Dir, S, 0, LinksOnly, nullptr, TrimBlanks);
        ASSERT_GT(Alone.size(), 4u);
        for (unsigned Workers : {1u, 2u, 4u}) {
          SCOPED_TRACE(Workers);
          EXPECT_EQ(Walk(Dir, S, Workers, LinksOnly, nullptr, TrimBlanks), Alone);
        }
      }
    }
  }
}

// File F2 is made ready while the walk is still in F0; the walk's first node then rewrites it.
// The walk must read F2 as it is when the walk reaches it, as on one thread.
TEST(WalkThreads, FileChangedDuringTheWalkIsReadAsItIsThen) {
  ScratchDir Scratch;
  const std::string Dir = Scratch.path() + "/";
  const Shape Tree{"tree", WriteBinaryTree, "F0.TXT", "N0.0"};
  const std::string Changed = CrLf(Join({Node("N2.0", {"Rewritten while walking: ~N2.9~"}), Node("N2.9", {"new"})}));
  auto Rewrite = [&](const std::string &Name) {
    if (Name != "N0.0")
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for the workers to read it
    WriteFileBytes(Dir + "F2.TXT", Changed);
  };
  WriteBinaryTree(Dir);
  const std::vector<std::string> Alone = Walk(Dir, Tree, 0, false, Rewrite);
  bool SawNew = false;
  for (const std::string &Line : Alone)
    SawNew |= Line.find("Rewritten while walking") != std::string::npos;
  ASSERT_TRUE(SawNew);
  for (unsigned Workers : {1u, 2u}) {
    SCOPED_TRACE(Workers);
    WriteBinaryTree(Dir);
    EXPECT_EQ(Walk(Dir, Tree, Workers, false, Rewrite), Alone);
  }
}

// A file the workers made ready and that then vanished is missing for the walk too.
TEST(WalkThreads, FileRemovedDuringTheWalkIsMissing) {
  ScratchDir Scratch;
  const std::string Dir = Scratch.path() + "/";
  const Shape Tree{"tree", WriteBinaryTree, "F0.TXT", "N0.0"};
  auto Remove = [&](const std::string &Name) {
    if (Name != "N0.0")
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::remove((Dir + "F1.TXT").c_str());
  };
  WriteBinaryTree(Dir);
  const std::vector<std::string> Alone = Walk(Dir, Tree, 0, false, Remove);
  ASSERT_NE(std::find(Alone.begin(), Alone.end(), "FM 1 F1.TXT"), Alone.end());
  WriteBinaryTree(Dir);
  EXPECT_EQ(Walk(Dir, Tree, 2, false, Remove), Alone);
}

}  // namespace
