// linktarg.h - link targets: a directory, a file and a node that a tag or a walk points to.
//
// ;file(), ;indxf() and ;toc() name a node that may lie in another file or directory, as a
// parameter "[directory]file [node name]". The console tools' tree walk records the nodes it
// still has to visit the same way, with their depth in Level.
#pragma once

#include "platform/os/ostypes.h"

struct NewFile {
    PSZ pDirName;     // directory, ending in a separator or a colon; malloc'd, owned
    PSZ pFileName;    // bare file name (no directory part), maybe ""; malloc'd, owned
    PSZ pNodeName;    // full name of the target node; malloc'd, owned
    USHORT DeleteReq; // TRUE: whoever acts on the record frees it; FALSE: a node owns it
    USHORT Level;     // depth in the console tree walk (0 = starting node); 0 from CreateNewFile
};
using NEWFILE = NewFile;
using PNEWFILE = NewFile *;

// Builds a record from the tag parameter xLine: optional blanks, a file specification (one
// word), then optionally blanks and a node name (the rest, trailing blanks included). The
// directory part ends after the word's last `/`, `\` or `:` (`\` made `/`); without one it is a
// copy of pDir. Without a node name it is a copy of LinkStr, the naming node's own name. Null
// arguments count as "". Returns a calloc'd record the caller frees with FreeNewFile; null
// only when memory runs out.
NEWFILE *CreateNewFile(PCSZ xLine, PCSZ LinkStr, PCSZ pDir, BOOL DeleteReq);

// A new record of malloc'd copies of pDirName, pFileName and pNodeName (a null name stays
// null), with DeleteReq and Level 0; free it with FreeNewFile. Null when memory runs out
// (nothing is left allocated). A walk's link targets and a window's copies of its records are
// all made here.
NEWFILE *NewFileRecord(PCSZ pDirName, PCSZ pFileName, PCSZ pNodeName, USHORT DeleteReq);

// Frees the three strings and the record; null is accepted.
void FreeNewFile(NEWFILE *pNewFile);
