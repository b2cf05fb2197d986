// xref.h - qvxref: for every link name in the text of a document's nodes, the nodes that use it.
//
// Link names are kept with regard to case (Setup and setup are two names) in 27 lists by
// initial: a to z in either case, then every other first character. The output lists each name
// (sorted without regard to case within its initial) followed by its referencing nodes in the
// order found, each with its file; every line ends in CR LF.
#pragma once

#include "platform/os/ostypes.h"
#include "tools/toolshared.h"
#include "tools/sourcewalk.h"

inline constexpr ULONG NumXrefLists = 27;   // a to z, then all others

// One use of a link name: a node whose text holds the link.
struct XREFUSE {
  ULONG NodeAt;        // where the node's name begins in the cross-reference's name table
  USHORT FileHdl;      // number of the node's file
  USHORT DirHdl;       // number of the directory where that file was found
  ULONG Next;          // the next use of the same name (its number), 0 after the last
};

// One distinct link name.
struct REFBY {
  ULONG FirstUse;      // number of its first use (uses are numbered from 1 in the order found)
  ULONG LastUse;       // number of its last use, which the next one is chained to
  CHAR LinkName[1];    // the name, stored in the record
};

struct XrefIndex;      // name -> record, the uses and the node names

// The cross-reference being collected.
struct XREFSTATE {
  ULONG ArrayLists[NumXrefLists];   // REFBY records by initial
  XrefIndex *pIndex;                // owned
};

// A new empty cross-reference; null when memory runs out.
XREFSTATE *CreateXref();

// Frees the cross-reference with all its records.
void DeleteXref(XREFSTATE *pXref);

// Records that node pNode of file FileHdl (found in DirHdl) uses the link pLinkName.
void AddToXrefList(XREFSTATE *pXref, PCSZ pLinkName, PCSZ pNode, USHORT DirHdl, USHORT FileHdl);

// The use numbered Use (from 1) of the cross-reference; null when there is none.
const XREFUSE *XrefUse(const XREFSTATE *pXref, ULONG Use);

// The name of the node of a use.
PCSZ XrefUseNode(const XREFSTATE *pXref, const XREFUSE *pUse);

// Writes the cross-reference to pOut and echoes it to the console ("**name", "  node").
void DisplayLists(XREFSTATE *pXref, WALKSTATE *pWalk, OUTPUTFILE *pOut);

// The whole qvxref program; returns its exit code.
int QvXrefMain(int argc, char **argv);
