// docgen.cpp - the generator of large document sets for the console programs' benchmark.
#include "docgen.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Pads the number to at least four digits, so 12 gives F0012.TXT and file 0, the starting file,
// F0000.TXT.
std::string FileName(int File) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.TXT", File);
  return name;
}

// The file number is part of the name, as in N3.7, so names stay unique across the whole set.
std::string NodeName(int File, int Node) {
  return "N" + std::to_string(File) + "." + std::to_string(Node);
}

const char *const Filler[] = {
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.",
    "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip.",
    "Duis aute irure dolor in `reprehenderit` in voluptate velit esse cillum dolore eu.",
    "Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt.",
};

// One node: links to its children in the file's tree, or a file tag to another file.
void WriteNode(std::string &Out, int File, int Node, const DocShape &Shape) {
  const std::string name = NodeName(File, Node);
  const int lastNode = Shape.NodesPerFile - 1;
  Out += ";start(" + name + ")\r\n";
  // The last two nodes of a file lead to the files below it in the tree of files.
  if (Node >= lastNode - 1) {
    // File 0 sends node 48 to file 1 and node 49 to file 2. In a set of 2,000, file 999 reaches
    // 1999 from node 48, but node 49 would need file 2000 and gets a plain title instead.
    int next = 2 * File + (Node == lastNode ? 2 : 1);
    if (next < Shape.Files)
      Out += ";file() " + FileName(next) + " " + NodeName(next, 0) + "\r\n";
    else
      Out += ";title() End of a branch\r\n";
  } else {
    Out += ";title() Topic " + std::to_string(File) + " / " + std::to_string(Node) + "\r\n";
  }
  for (int line = 0; line < Shape.TextLinesPerNode; ++line) {
    // Node 0 links to nodes 1, 2 and 3, node 1 to 4, 5 and 6, so each node has one parent. With 50
    // nodes, node 16 links only to 49; its other lines, like all those of later nodes, are filler.
    int child = 3 * Node + 1 + line;
    if (line < 3 && child <= lastNode)
      Out += "See ~" + NodeName(File, child) + "~ and the ^" + NodeName(File, 0) +
             "^ overview for more about this topic.\r\n";
    else
      Out += std::string(Filler[(Node + line) % 4]) + "\r\n";
  }
  Out += ";end(" + name + ")\r\n";
}

}  // namespace

std::vector<std::string> GenerateDocument(const std::string &Dir, const DocShape &Shape) {
  std::vector<std::string> names;
  std::string text;
  for (int file = 0; file < Shape.Files; ++file) {
    // One buffer serves every file, so it must be emptied first or each file would repeat the
    // earlier ones.
    text.clear();
    for (int node = 0; node < Shape.NodesPerFile; ++node) WriteNode(text, file, node, Shape);
    names.push_back(FileName(file));
    // Binary mode keeps the CR LF pairs as built. The temporary stream closes at the end of the
    // statement, before the next file starts.
    std::ofstream(Dir + "/" + names.back(), std::ios::binary) << text;
  }
  return names;
}

DocumentSet MakeDocumentSet(const std::string &Top, const std::string &Name, int Files) {
  DocumentSet Set;
  Set.Dir = Top + "/" + Name;
  // Creates only the last folder level, so Top must already exist; a folder left from an earlier
  // run is reused and its files of the same names overwritten.
  mkdir(Set.Dir.c_str(), 0755);
  DocShape Shape;
  Shape.Files = Files;
  Set.Files = GenerateDocument(Set.Dir, Shape);
  Set.Wc = {"wc", "-l"};
  Set.Wc.insert(Set.Wc.end(), Set.Files.begin(), Set.Files.end());
  return Set;
}
