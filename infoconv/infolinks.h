// infolinks.h - links of a converted manual: where an Info reference leads, and its markup.
//
//   CreateLinkBook   the link state of one manual: its nodes and anchors, no redirect yet
//   LinkMarkup       the markup of a link showing some text and leading to an Info target
//   RedirectNodes    the source text of every redirect node the links needed
//
// A link of ours shows the node name it leads to. A reference that shows other text (a menu
// label, an index entry) or leads into another manual goes through a redirect node: a node of
// the same file whose name begins with the shown text and whose file tag names the real target
// ("ls;;ls invocation" -> ;file() coreutils.txt ls invocation). Anchors become redirect nodes
// of their own name, so references from any manual reach them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "infoconv/infoparse.h"

struct LinkBook {
  std::string Manual;                          // this manual's name
  std::string File;                            // its converted file's name
  std::map<std::string, std::string> Exact;    // Info name of a node or anchor -> our name
  std::map<std::string, std::string> Folded;   // the same, the Info name folded (first one)
  std::map<std::string, std::string> Redirects;   // redirect node name -> its file tag parameter
  std::vector<std::string> RedirectOrder;      // redirect names in the order they were needed
  std::set<std::string> Missing;               // targets in this manual that no node has
  std::set<std::string> OtherManuals;          // the other manuals that links lead into
};

// The link state of manual M, whose converted file is named File. The anchors of M get their
// redirect nodes here. Names that differ only in letter case (which ours cannot tell apart)
// get a distinguishing end on the later one.
LinkBook CreateLinkBook(const InfoManual &M);

// Our name of the node or anchor named InfoName in this manual (the exact name first, then
// without regard to case, as Info readers look names up); "" when there is none.
std::string NodeNameFor(const LinkBook &Book, const std::string &InfoName);

// The markup of a link that shows Shown and leads to the Info target Target ("Invoking sed",
// "(sed)Invoking"), registering the redirect it needs. A target in this manual that no node has
// gives the shown text alone (and is remembered in Missing). VisibleChars receives the number
// of characters a reader sees.
std::string LinkMarkup(LinkBook &Book, const std::string &Shown, const std::string &Target,
                       std::size_t &VisibleChars);

// The source lines (CR LF ends) of every redirect node registered so far.
std::string RedirectNodes(const LinkBook &Book);

// Name folded for comparison without regard to ASCII letter case.
std::string FoldedName(const std::string &Name);

// TRUE when A and B are equal without regard to ASCII letter case.
bool SameFolded(const std::string &A, const std::string &B);
