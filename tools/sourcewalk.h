// sourcewalk.h - the walk over a document's source files shared by qvxref and qvindex.
//
// From the starting file the walk visits every file named by a node's file tag, breadth first
// in the order the tags are found, and then the files of the document's lookup file; each file
// once per directory where it is actually found. File and directory names are numbered in
// tables (from 1, in the order first seen). Each file is scanned node by node; what a node's
// text lines and its end mean is up to the program (WALKPROGRAM). The lookup file's entries
// (";file(" node ")" file) count as file tags of the starting file; its other lines are
// comments. A path longer than QvMaxPath bytes (PATH_MAX) is never opened.
//
// Console output: "Processing File: <path>\n" for every file read, then ":" when the file has
// lines, one "." per line scanned and a line end, written as the scan goes (through
// ConsoleWrite: whoever prints after a walk calls ConsoleFlush first).
#pragma once

#include "platform/os/ostypes.h"
#include "tools/toolshared.h"
#include "tools/sourcetext.h"

// A numbered file name.
struct FILELIST {
  ULONG FileHandle;    // its number
  CHAR FileName[1];    // the name, stored in the record (allocated to its length)
};

// A numbered directory.
struct DIRLIST {
  ULONG DirHandle;     // its number
  CHAR DirName[1];     // the directory, ending in '/', stored in the record
};

// A file and a directory by number.
struct DIRFILE {
  ULONG FileRefHnd;    // file number
  ULONG DirRefHnd;     // directory number
};

// A node the walk recorded (qvindex) or that references a link (qvxref).
struct NODELIST {
  ULONG FileRefHnd;    // file number
  ULONG DirRefHnd;     // number of the directory where the file was found
  USHORT Procedural;   // 1 when the node carries the marker tag
  CHAR NodeName[1];    // the node's name, stored in the record
};
using NODELISTSTRUCT = NODELIST;

// What a program does during the node scan.
struct WALKPROGRAM {
  PCSZ pMarkerTag;     // the marker tag noted per node, e.g. ";ProcNode()"
  // A text line of node pNode, Len bytes as written (it stays so for the scans of inner nodes);
  // null when unused.
  void (*TextLine)(void *pContext, PCSZ pLine, ULONG Len, PCSZ pNode, USHORT DirHdl,
                   USHORT FileHdl);
  // Node pNode ended at its own end line before any file tag; null when unused.
  void (*NodeEnded)(void *pContext, PCSZ pNode, USHORT DirHdl, USHORT FileHdl, BOOL bMarker);
  void *pContext;      // handed to both
};

struct WalkIndex;      // the lookup structures that keep the tables fast

// The state of one walk.
struct WALKSTATE {
  ULONG ProcessedList;       // DIRFILE: files visited, with the directory where found
  ULONG ToBeProcessedList;   // DIRFILE: files waiting, with the directory the link gave
  ULONG DirList;             // DIRLIST in number order
  ULONG FileList;            // FILELIST in number order
  ULONG FileHandleIndex;     // last file number given
  ULONG DirHandleIndex;      // last directory number given
  USHORT StartDirHdl;        // number of the starting file's directory
  WALKPROGRAM Program;       // the program's part of the node scan
  WalkIndex *pIndex;         // owned
};

// A new walk with empty tables; null when memory runs out. Free it with DeleteWalk.
WALKSTATE *CreateWalk(const WALKPROGRAM *pProgram);

// Frees the walk, its lists and their records.
void DeleteWalk(WALKSTATE *pWalk);

// Number of FileName, a new name getting the next number; names match without regard to case.
// 0 when the table is full or memory runs out.
USHORT AddFileToList(WALKSTATE *pWalk, PCSZ FileName);
// Number of FileName, 0 when it is not in the table.
USHORT RetrieveFileNameNum(WALKSTATE *pWalk, PCSZ FileName);
// The name numbered FileHandle (it belongs to the table); null when there is none.
PCSZ LookUpFileName(WALKSTATE *pWalk, ULONG FileHandle);

// The same for directories.
USHORT AddDirToList(WALKSTATE *pWalk, PCSZ DirName);
USHORT RetrieveDirNameNum(WALKSTATE *pWalk, PCSZ DirName);
PCSZ LookUpDirName(WALKSTATE *pWalk, ULONG DirHandle);

// Queues the pair unless the same pair is already waiting.
void AddToToBeProcessedList(WALKSTATE *pWalk, ULONG FileHandle, ULONG DirHandle);
// Non-zero when the pair was visited.
BOOL ScanProcessedList(WALKSTATE *pWalk, ULONG FileHandle, ULONG DirHandle);
// Records a visit of pFile found in pDir: 0 with both numbers set, or non-zero (numbers 0)
// when this file in this directory was visited before.
USHORT AddToProcessedList(WALKSTATE *pWalk, PCSZ pFile, PCSZ pDir, USHORT *pDirHdl,
                          USHORT *pFileHdl);

// Loads the lookup file named by the profile of the starting file (pDirName + its name up to
// the first '.' + ".pro"), if there is one.
void LoadProfile(PCSZ pDirName, PCSZ pFileName);

// Queues the file that a file-tag line or a lookup-file line names, relative to directory
// DirHdl.
void ParseFileTag(WALKSTATE *pWalk, PCSZ pLine, USHORT DirHdl);

// Scans the nodes of a file's non-empty lines (from LoadSourceText), each from its start line; the lines
// stay as they were. DirHdl and FileHdl are the file's numbers.
void ProcessFile(WALKSTATE *pWalk, SOURCETEXT *pLines, USHORT DirHdl, USHORT FileHdl);

// Numbers and queues the starting file, then walks: the queue, the lookup file's lines, the
// queue again.
void WalkSourceFiles(WALKSTATE *pWalk, PCSZ pStartDir, PCSZ pStartFile);

// What a program writes once the walk is done.
using WALKWRITER = void (*)(void *pContext, WALKSTATE *pWalk, OUTPUTFILE *pOut);

// A whole run of qvxref or qvindex after its options: reads the search path file from the
// current directory, finds the starting file argv[1] and its first node, loads the profile's
// lookup file, creates the output file argv[2], walks with pProgram and writes with
// Write(pWriteContext, ...). Returns the exit code: 0, or 1 when there is no starting file or
// first node, or the output could not be created or written (each said on standard error,
// naming pName).
int RunSourceWalk(PCSZ pName, char **argv, const WALKPROGRAM *pProgram, WALKWRITER Write,
                  void *pWriteContext);

// A new NODELIST record; null when memory runs out.
NODELIST *CreateNodeRecord(PCSZ NodeName, USHORT DirHdl, USHORT FileHdl, USHORT Procedural);
