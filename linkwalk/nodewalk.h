// nodewalk.h - the tree walk of Print All and qvtree: a node and every node reached from it
// along links, depth first in the order the links stand, each visited once.
//
// The walk is a stack of records still to visit (a node's links are put on top in text order,
// so the first link is visited next, and the others each after the whole walk below the one
// before) and the set of records taken. A record is met again when its directory, file and
// node name, letter case ignored, equal those of one taken before. A node's file tag puts its
// target on the stack at the node's own level. The two programs differ only in what they do
// with what the walk meets (their WalkActions) and in a few rules (WalkRules).
#pragma once

#include <cstddef>
#include <string>

#include "common/qvpath.h"
#include "common/secfile.h"
#include "linkwalk/nodereader.h"
#include "platform/os/osreplace.h"
#include "platform/os/ostypes.h"

// How a walk looks for nodes and when it follows links.
struct WalkRules {
  bool TrimBlanks = false;       // a node name is looked for without blanks at either end
  bool UseLookupTable = false;   // a node missing from its file is looked for in the lookup table's file
  bool LeafStops = false;        // a leaf-node tag keeps the walk from the node's links
  bool LinksOnly = false;        // a node's lines are not kept, only the names of its links
  ULONG hSearchPath = hQVPath;   // where files are looked for after their directory: the program's
                                 // search path, or a document's (the viewer's)
  ULONG hLookUpTable = hSecondaryFile;  // the lookup table: the program's, or a document's
  unsigned AheadWorkers = 2;     // threads that read the files file tags name ahead of the walk
};

// What the walk tells its caller. Level is a record's depth: 0 for the first, one more for a
// node's links. Names are as the records hold them unless said otherwise.
class WalkActions {
 public:
  virtual ~WalkActions() = default;
  // A node that ended, has no file tag and holds text, its links collected (Parts.Links) and
  // its lines in their shown form (none with LinksOnly); LinkStr is its name as looked for.
  virtual void Node(ULONG Level, PCSZ LinkStr, NodeParts &Parts) = 0;
  // A record met again; it is not followed.
  virtual void Repeat(ULONG /*Level*/, const std::string & /*Name*/) {}
  // A record whose file is found nowhere.
  virtual void FileMissing(ULONG /*Level*/, const std::string & /*FileName*/) {}
  // A record whose file holds no start line of the node (nor the lookup table's file, when
  // it is asked); LinkStr is the name as looked for, FileName the file looked in last.
  virtual void NodeMissing(ULONG /*Level*/, const std::string & /*FileName*/,
                           const std::string & /*LinkStr*/, const std::string & /*Name*/) {}
  // After every record whose file could be opened, with the number of such records so far.
  virtual void Counted(ULONG /*Count*/) {}
  // The path of each source file the walk finds, once, before it is read, and its identity.
  virtual void FileFound(PCSZ /*pPath*/, const QVFILEID & /*Id*/) {}
  // Asked before each record: TRUE ends the walk there.
  virtual bool Stop() { return false; }
};

// Walks from node pNode of file pFileName in directory pDirName (null counts as "") and
// returns the number of records whose file could be opened. When memory runs out the walk
// ends there; what was reported stays.
ULONG WalkNodes(PCSZ pDirName, PCSZ pFileName, PCSZ pNode, const WalkRules &Rules,
                WalkActions &Actions);
