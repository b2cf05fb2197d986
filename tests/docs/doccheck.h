// doccheck.h - checks that a document of the source format is whole: every link leads to a
// node, every file that a tag or the profile names is found, every node can be reached.
//
// The walk over the document's files is the console programs' own: qvxref says which files a
// document has and which links each node holds, qvtree walks the nodes a reader reaches from
// the first one. The checker reads the same files to know their nodes and tags and resolves
// every name the way the viewer does (the linking node's file, then the lookup file; a bare
// file name in the node's directory, then along the search path).
#pragma once

#include <set>
#include <string>
#include <vector>

namespace doccheck {

struct Tools {
  std::string qvxref;   // path of the built qvxref
  std::string qvtree;   // path of the built qvtree
  std::string scratch;  // a directory the checker may fill with its work files
};

struct Report {
  std::vector<std::string> problems;  // one line per problem; empty when the document is whole
  std::set<std::string> files;        // every file the document uses: sources, shown files,
                                      // the profile and the files it names (full paths)
};

// Checks the document whose first file is startFile, with the search path file pathFile.
// Never throws: a failure of the checker itself is reported as a problem.
Report CheckDocument(const Tools &tools, const std::string &startFile, const std::string &pathFile);

// The lines of a text file (CR LF, LF or CR ends); false when it cannot be read.
bool ReadLines(const std::string &path, std::vector<std::string> *lines);

}  // namespace doccheck
