// secfile.h - the lookup file: which source file holds which node.
//
// A lookup file is a text file of entries ";file(" node name ")" + blanks + a bare file name
// (to the end of the line, trailing blanks included), ";file(" in any letter case. Other
// non-empty lines never match and serve as comments. The first entry of a node counts.
#pragma once

#include <string>

#include "platform/os/ostypes.h"

inline constexpr ULONG QvMaxLookUpKey = 299;  // longest ";file(" name ")" key, in bytes

// The lookup file's non-empty lines in file order (malloc'd strings owned by the list); 0 when
// none has been loaded. Loaded while the profile is read, only read afterwards. The console
// programs keep one table for the run; the viewer keeps one per document and passes it.
extern ULONG hSecondaryFile;

// pLine is a profile line beginning with ";lookUpfile()"; the file name after it (leading
// blanks skipped) is taken relative to pDirName. When that file opens, its lines replace any
// table loaded before (which is freed); otherwise, or when directory plus name is longer than
// QvMaxPath, nothing changes.
void LoadLookUpFile(PCSZ pLine, PCSZ pDirName);
// The same into the table hTable (0 or a table loaded before).
void LoadLookUpFile(ULONG &hTable, PCSZ pLine, PCSZ pDirName);

// The lookup file that LoadLookUpFile opens for pLine and pDirName; "" when pLine is no
// ";lookUpfile()" line.
std::string LookUpFilePath(PCSZ pLine, PCSZ pDirName);

// The file name recorded for NodeName (ASCII letter case ignored), pointing into the table's
// own string just after the entry's ')' and its blanks: not a copy, do not free or change it.
// Null when there is no table, no entry, or the key would be longer than QvMaxLookUpKey.
PCSZ ScanLookUpFile(PCSZ NodeName);
// The same in the table hTable (0: none).
PCSZ ScanLookUpFile(ULONG hTable, PCSZ NodeName);
