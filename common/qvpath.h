// qvpath.h - the search path file: the directories where bare source file names are looked for.
//
// The search path file ("QVPATH.PTH" unless the "/p=" option names another) is a text file of
// directory prefixes, one a line, used exactly as written: a file name is appended directly, so
// an entry ends with its separator ("/docs/manual/"; `\` counts as `/`). An empty line stands for
// the current directory. The list is loaded once at start-up and only read afterwards, by any
// thread.
#pragma once

#include <climits>
#include <string>

#include "platform/os/os.h"
#include "platform/os/ostypes.h"

inline constexpr ULONG QvPathBufferSize = PATH_MAX;    // a caller's path buffer, NUL included
inline constexpr ULONG QvMaxPath = PATH_MAX - 1;       // longest directory + file name, in bytes

// Name of the search path file in force: null until LoadQVPath runs (which then takes
// DefaultQVPathFile), unless a start-up option has set it first. Not owned.
extern PCSZ pQVPathFile;

// The path file's lines in file order (malloc'd strings owned by the list, `\` made `/`); 0 when
// there is no path file.
extern ULONG hQVPath;

// Loads the search path file from the directory part of pPgmLocation (up to its last separator;
// none or null: the current directory); an absolute pQVPathFile is used as it is. When the file
// cannot be opened, or its name would be longer than QvMaxPath, hQVPath stays 0.
void LoadQVPath(PCSZ pPgmLocation);

// The name LoadQVPath opens for pPgmLocation: its directory part and pQVPathFile (the default
// name while none is set), or pQVPathFile alone when it is absolute.
std::string QvPathFileName(PCSZ pPgmLocation);

// 0 when pFileToAccess can be opened under some entry of hQVPath: the first such entry is copied
// into pWhereFound (QvPathBufferSize bytes). Otherwise nonzero and pWhereFound is "". Entries
// whose text plus the name is longer than QvMaxPath are passed over.
APIRET QVPathScan(PCSZ pFileToAccess, PSZ pWhereFound);
// The same along the search path list hPath (0: none) instead of hQVPath.
APIRET QVPathScan(PCSZ pFileToAccess, PSZ pWhereFound, ULONG hPath);
// The same, leaving the file found open for its reader: *phf and *pSeen as QvOpenSourceFile
// gives them (nothing is left open when nonzero is returned).
APIRET QVPathScanOpen(PCSZ pFileToAccess, PSZ pWhereFound, ULONG hPath, PHFILE phf,
                      QVOPENEDFILE *pSeen);

// TRUE when pPath names an existing regular file that can be opened for reading (opened and
// closed again at once); a directory, a device or a named pipe does not count.
BOOL QvFileCanBeOpened(PCSZ pPath);

// QvFileCanBeOpened that keeps the file open when it can: TRUE with its handle in *phf and what
// its open saw in *pSeen (the caller closes it), so that the one open serves the test and the
// read. FALSE, with nothing left open, where QvFileCanBeOpened says FALSE.
BOOL QvOpenSourceFile(PCSZ pPath, PHFILE phf, QVOPENEDFILE *pSeen);
