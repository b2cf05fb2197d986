// startfile.h - the starting file of a run as the command line names it, and its first node.
// The viewer and the console programs start from a document the same way.
//
//   SplitStartingFile   the directory and bare name of a starting file as given
//   FirstNodeOf         the name of a file's first node, from its first start line
#pragma once

#include <string>

#include "platform/os/ostypes.h"

// Splits pCmdLine (a file name, or a path ending in one) into the directory it names, ending
// in its separator, and the bare name; a bare name lies in the current directory (then Dir is
// that directory and a '/'). A null pCmdLine counts as "".
void SplitStartingFile(PCSZ pCmdLine, std::string &Dir, std::string &File);

// Reads pPath up to its first start line (";start(", any letter case, never a later piece of
// a cut line) and puts the node's name, up to the first ')' or the line's end, into Name.
// Returns null when found, else the reason in a reader's words: ReasonNoStartLine, or the one
// StartFailureReason gives a file that cannot be opened (ReasonUnreadable when none other).
PCSZ FirstNodeOf(PCSZ pPath, std::string &Name);
