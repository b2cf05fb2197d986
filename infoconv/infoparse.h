// infoparse.h - an Info manual taken apart into its nodes.
//
//   ParseInfoManual   reads a manual (its main file and the pieces its indirect table names)
//   ParseInfoText     takes apart the text of one Info file already in memory
//   InfoManualName    the manual's name from its file name ("sed" for /usr/share/info/sed.info.gz)
//   FindInfoPiece     the file of one piece named by an indirect table, compressed or not
//
// Nodes are found by their separators, not by the tag table's offsets, so a wrong tag table
// costs nothing but a note; the tag table still gives the anchors and the node count a reader
// can check. Whatever cannot be read is said in Notes, one line each.
#pragma once

#include <string>
#include <vector>

struct InfoNode {
  std::string Name;   // the node's name, as its header gives it
  std::string Next;   // the header's Next, Prev and Up names ("" when absent), "(file)node"
  std::string Prev;   //   for a node of another manual
  std::string Up;
  std::string Body;   // the text after the header line, up to the next separator
  bool IsIndex = false;   // the body holds the index marker: its menu lists index entries
};

struct InfoAnchor {
  std::string Name;   // the anchor's name (a tag table "Ref:" entry)
  std::string Node;   // the node it lies in
};

struct InfoManual {
  std::string Name;                    // the manual's name ("coreutils")
  std::vector<InfoNode> Nodes;         // in file order
  std::vector<InfoAnchor> Anchors;     // anchors whose node is known
  long TagTableNodes = -1;             // "Node:" entries of the tag table; -1 without one
  std::vector<std::string> Pieces;     // every file read, the main file first
  std::string Coding;                  // the Local Variables' "coding:" ("utf-8"), "" if none
  std::vector<std::string> Notes;      // what could not be read or converted
};

// Reads the manual whose main file is pPath into M. Returns false when not one node could be
// read (M.Notes says why); true otherwise, with notes for anything skipped.
bool ParseInfoManual(const char *pPath, InfoManual &M);

// Adds the nodes, anchors and tag-table count of Text (the decoded text of one Info file,
// named pWhere in notes) to M. Returns the indirect table's piece names, in order, when Text
// has one (the nodes are then in those pieces).
std::vector<std::string> ParseInfoText(const std::string &Text, const std::string &Where,
                                       InfoManual &M);

// The manual name of an Info file path: its last component without a compression suffix
// (.gz, .xz, .bz2) and without ".info".
std::string InfoManualName(const std::string &Path);

// The path of the piece PieceName (as an indirect table spells it) of the manual whose main
// file is MainPath: in the main file's directory, as named or with .gz or .xz added. "" when
// none exists.
std::string FindInfoPiece(const std::string &MainPath, const std::string &PieceName);
