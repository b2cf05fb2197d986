// index.h - qvindex: an index document of a document's nodes, or a lookup file.
//
// The index document is one node named Index that lists every recorded node as a link, sorted
// by name without regard to case, followed per file by stub nodes that send each name to the
// file holding it. With "/po" only procedural nodes (tagged ";ProcNode()") are listed; with
// "/f" the program writes lookup-file lines instead (";file(" name ") " file). Nodes that end
// after a file tag are not recorded. Every line ends in CR LF.
#pragma once

#include "platform/os/ostypes.h"
#include "tools/toolshared.h"
#include "tools/sourcewalk.h"

// The options of one run.
struct INDEXOPTIONS {
  BOOL ProcedureNodesOnly;   // "/po": list procedural nodes only
  BOOL FileFormatOutPut;     // "/f": write the lookup-file form
};

// Reads the options from argv[3] on: each argument is tried against "/p=", then "/po" (both by
// their first three characters), then "/f" (the whole argument), without regard to case;
// anything else is ignored.
INDEXOPTIONS ParseIndexOptions(int argc, char **argv);

// Appends a NODELIST record to hNodeList (the walk's end-of-node step).
void AddNodeName(ULONG hNodeList, PCSZ NodeName, USHORT DirHdl, USHORT FileHdl, BOOL bMarker);

// List sort comparison of two NODELIST slots by file number.
LONG SortByFileNum(const void *pSlot1, const void *pSlot2);

// Writes the index document of the nodes in hNodeList (in the order found) to pOut.
void ProcessNodeList(ULONG hNodeList, WALKSTATE *pWalk, const INDEXOPTIONS *pOptions,
                     OUTPUTFILE *pOut);

// Writes the lookup-file form of the nodes in hNodeList to pOut.
void ProcessNodeList2(ULONG hNodeList, WALKSTATE *pWalk, OUTPUTFILE *pOut);

// The whole qvindex program; returns its exit code.
int QvIndexMain(int argc, char **argv);
