// locfile.h - finding a source file: in the caller's directory first, then along the search
// path; and the current directory.
#pragma once

#include "platform/os/os.h"
#include "platform/os/ostypes.h"

// 0 when pFileName is found: pActualPath (QvPathBufferSize bytes) then holds the directory it
// was found under, such that pActualPath + pFileName opens it: pDirName itself ("" when null)
// when the file is there, else the search path entry (see QVPathScan). Nonzero when it is
// nowhere; pActualPath is then "". A directory plus name longer than QvMaxPath is not tried.
APIRET LocateFile(PCSZ pFileName, PCSZ pDirName, PSZ pActualPath);
// The same with the search path list hPath (0: none) instead of hQVPath.
APIRET LocateFile(PCSZ pFileName, PCSZ pDirName, PSZ pActualPath, ULONG hPath);
// The same, leaving the file found open for the reader that follows: its handle in *phf and
// what its open saw in *pSeen (see QvOpenSourceFile); nothing is left open when nonzero.
APIRET LocateAndOpenFile(PCSZ pFileName, PCSZ pDirName, PSZ pActualPath, ULONG hPath, PHFILE phf,
                         QVOPENEDFILE *pSeen);

// A maker of files that may not exist yet (converted manuals): when set, LocateFile calls it
// with the name and the caller's directory before looking, so that it can write the file
// there. It must be safe to call from any thread. Null (the default) calls nothing.
using LocateProvider = void (*)(PCSZ pFileName, PCSZ pDirName);
void SetLocateProvider(LocateProvider pProvider);

// Writes the current directory as POSIX gives it ("/home/ann/docs"; the root is "/"), without
// a trailing separator except for the root, into Dest of MaxLen bytes (NUL included). When it
// does not fit, Dest is "." (which still names it). MaxLen is a ULONG: pass one.
void getcwd(PSZ Dest, ULONG MaxLen);
