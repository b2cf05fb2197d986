// tree.h - qvtree: the tree of a document's nodes, reached from the first one along links.
//
// The walk is depth first and pre-order, links in the order they stand in the text: each node
// is written before the nodes it links to. One line per node, indented two blanks per level:
// a blank and the level for a node visited now (named by its title), "*" and the level for a
// node met again (named as the link names it), which is not followed again. A node's file tag
// sends the walk to another node at the same level. Lines end in CR LF in the file and are
// echoed to the console. A line is cut to its limit: deep in the tree the indentation stops
// growing where the mark and the level (always exact) would no longer fit, and the name is
// cut to the room left.
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"

inline constexpr std::size_t TreeNodeLineMax = 199;    // longest line of a node visited now, CR LF included
inline constexpr std::size_t TreeOtherLineMax = 499;   // longest other line, CR LF included

// Takes the "/p=" option, finds the program's own directory and reads the search path file
// from there (a "/p=" file given with an absolute path is read where it is). Prints the
// PATH message when the program cannot be found and goes on.
void Initial(int argc, char **argv);

// The whole qvtree program; returns its exit code.
int QvTreeMain(int argc, char **argv);
