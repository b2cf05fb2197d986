// docgen.h - writes a large document set: files of tagged nodes joined by file tags and links.
#pragma once

#include <string>
#include <vector>

// Shape of a generated document.
struct DocShape {
  int Files = 2000;          // number of source files
  int NodesPerFile = 50;     // nodes in each file
  int TextLinesPerNode = 7;  // text lines in each node (ten lines per node with its tags)
};

// Writes the document into Dir (which must exist) and returns the names of its files; the
// starting file is the first. Each file's nodes form a tree of links (every node also links
// back to the file's top node), and two of them send the walk on to two further files with a
// file tag, so that the files form a binary tree reached from the first.
std::vector<std::string> GenerateDocument(const std::string &Dir, const DocShape &Shape);

// A generated document in a folder of its own, with the wc -l over its files that the walks
// are timed against.
struct DocumentSet {
  std::string Dir;                 // Top/Name
  std::vector<std::string> Files;  // the starting file first
  std::vector<std::string> Wc;     // wc -l and the files' names, run in Dir
};

// Makes the folder Top/Name and writes into it a document of Files files of the default shape.
DocumentSet MakeDocumentSet(const std::string &Top, const std::string &Name, int Files);
