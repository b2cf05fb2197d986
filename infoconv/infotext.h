// infotext.h - the text of one Info node in our markup.
//
//   ConvertNodeText   an Info node's body as text lines of ours: menus, references and index
//                     entries as links, markers and stray control characters made harmless
//   NodeHeading       the heading a node's text opens with ("2.1 Overview"), "" when none
//   HeaderLinks       the Next, Prev and Up line of a node, as links
//
// Menus lose their "* " and "::", references their "*note", so that a reader sees words and
// links; the descriptions keep their columns. References that ran over a line end are joined
// onto the line where they begin.
#pragma once

#include <string>
#include <vector>

#include "infoconv/infolinks.h"

struct IndexEntry {
  std::string Entry;    // what the index lists ("ls")
  std::string Target;   // the Info node it leads to
};

// The node's text lines, each ending in CR LF. Index entries of an index node are also
// appended to Entries.
std::string ConvertNodeText(LinkBook &Book, const InfoNode &Node, std::vector<IndexEntry> &Entries);

std::string NodeHeading(const std::string &Body);

// "Next: ~A~  Prev: ~B~  Up: ~C~" for the names the node's header gives; "" when none.
std::string HeaderLinks(LinkBook &Book, const InfoNode &Node);

// A node of the gathered index.
struct IndexPage {
  std::string Name;    // our node name
  std::string Title;
  std::string Text;    // its lines, each ending in CR LF
};

// The gathered index of a manual, sorted: the node IndexName listing every entry, or, when
// there are many, a row of letters there and one node per initial letter ("L;;IndexName",
// titled "IndexName: L") that a letter's link opens.
std::vector<IndexPage> IndexPages(LinkBook &Book, std::vector<IndexEntry> Entries,
                                  const std::string &IndexName);
