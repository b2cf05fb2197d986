// tree.cpp - qvtree: walks a document's nodes depth first along their links and writes the
// tree file.
//
// The walk is the one Print All takes too (linkwalk/nodewalk); qvtree writes one line per node
// met and follows the links of every node, leaf or not.
#include "tools/tree.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/qvpath.h"
#include "common/strtable.h"
#include "linkwalk/markup.h"
#include "linkwalk/nodewalk.h"
#include "platform/os/os.h"
#include "tools/toolshared.h"

namespace {

constexpr char ProgramName[] = "qvtree";
constexpr std::size_t TreeNameRoom = 79;   // bytes of a name every line keeps room for

constexpr PCSZ UsageText[] = {
    "This builds the Quorvane tree file",
    "Format is",
    "QVTREE <starting file> <resulting filename> </p=filename>",
    "</p=replacement for qvpath.pth>",
    "<resulting filename> is where the tree file will be created",
};

// What qvtree does with what the walk meets: one tree line each.
class TreeActions : public WalkActions {
 public:
  explicit TreeActions(OUTPUTFILE *pOut) : pOut_(pOut) {}

  void Node(ULONG Level, PCSZ LinkStr, NodeParts &Parts) override {
    WriteLine(Level, ' ', std::string(NodeTitle(Parts, LinkStr)).c_str(), TreeNodeLineMax);
  }
  void Repeat(ULONG Level, const std::string &Name) override {
    WriteLine(Level, '*', Name.c_str(), TreeOtherLineMax);
  }
  void NodeMissing(ULONG Level, const std::string &, const std::string &,
                   const std::string &Name) override {
    WriteLine(Level, ' ', Name.c_str(), TreeOtherLineMax);
  }
  void FileFound(PCSZ pPath, const QVFILEID &Id) override { NoteInputFile(pPath, Id); }   // never written over

 private:
  // The level's indentation, mark and number, two blanks and the name, CR LF in the file, in
  // at most LineMax bytes with the line end. The indentation stops deepening at the column
  // where the shorter line would no longer hold a whole node name after the level, and the
  // name is cut to the room left.
  void WriteLine(ULONG Level, char Mark, PCSZ pName, std::size_t LineMax) {
    static_assert(TreeNodeLineMax <= TreeOtherLineMax);
    char line[TreeOtherLineMax + 1];   // the longest line, CR LF included
    char digits[12];
    const std::size_t numLen = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, Level).ptr - digits);
    const std::size_t room = LineMax - 2;   // before CR LF
    const std::size_t fixed = 1 + numLen + 2;
    const std::size_t deepest = TreeNodeLineMax - 2 - fixed - TreeNameRoom;
    const std::size_t indent = std::min<std::size_t>(2u * std::size_t{Level}, deepest);
    std::memset(line, ' ', indent);
    std::size_t n = indent;
    line[n++] = Mark;
    std::memcpy(line + n, digits, numLen);
    n += numLen;
    line[n++] = ' ';
    line[n++] = ' ';
    const std::size_t nameLen = CutLength(pName, room - n);
    std::memcpy(line + n, pName, nameLen);
    n += nameLen;
    line[n++] = '\n';
    ConsoleWrite(line, n);
    line[n - 1] = '\r';
    line[n++] = '\n';
    WriteOutPut(pOut_, line, n);
  }

  OUTPUTFILE *pOut_;
};

void PrintUsage() {
  for (PCSZ pLine : UsageText) std::printf("%s\n", pLine);
}

}  // namespace

void Initial(int argc, char **argv) {
  TakePathFileOption(argc, argv, 3);
  std::string location;
  PSZ pProgram = QvProgramPath(argv[0]);
  if (pProgram == nullptr) {
    std::printf("%s\n", PathStatement);
  } else {
    location = pProgram;
    std::size_t sep = location.find_last_of("/\\");
    location.resize(sep == std::string::npos ? 0 : sep + 1);
    std::free(pProgram);
  }
  LoadQVPath(location.c_str());
  NoteInputFile(QvPathFileName(location.c_str()).c_str());
}

int QvTreeMain(int argc, char **argv) {
  if (argc < 3) {
    PrintUsage();
    return 0;
  }
  Initial(argc, argv);
  char dir[QvPathBufferSize], file[QvPathBufferSize];
  std::string node;
  if (!FindStartingNode(ProgramName, argv[1], dir, file, node)) return 1;

  OUTPUTFILE *pOut = CreateOutPutFile(ProgramName, argv[2]);
  if (pOut == nullptr) return 1;
  TreeActions actions(pOut);
  WalkRules rules;   // whole names, every link followed
  rules.LinksOnly = true;   // a tree line needs a node's title and links, not its text
  WalkNodes(dir, file, node.c_str(), rules, actions);
  ConsoleFlush();
  std::fflush(stdout);
  return CloseOutPutFile(ProgramName, pOut);
}
