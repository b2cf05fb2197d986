// printdest.h - the print destination in force: the name the print commands open, how they
// open it, and what the reader is told when it cannot be opened.
//
// One destination holds for the whole program. PrintTo is written only on the window thread
// (start-up and the settings dialog); Print All takes a copy of it before its thread starts.
#pragma once

#include <climits>
#include <cstddef>

#include "platform/os/ostypes.h"

inline constexpr ULONG PrintToSize = PATH_MAX;  // bytes of PrintTo, NUL included: a whole path

// "LPT1" to "LPT4", "COM1" to "COM4", or the output file's name.
extern char PrintTo[PrintToSize];

// The output file's name in force when it is longer than the settings record's FileName holds
// (which is then empty); "" when the record's FileName is the name in force. Such a name prints,
// but Save Settings refuses to store it.
extern char LongPrintFile[PrintToSize];

// Sets PrintTo for Dest (a PrintDestChoices value): the port's name, or for FILEDEST the file
// name (cut to PrintToSize - 1 bytes; null counts as ""). Any other value leaves it unchanged.
void SetPrintDestStr(BYTE Dest, PCSZ pFileName);

// How an existing output file is treated; ports are always opened as they are.
enum class FileOpen {
  Append,     // the output follows what the file holds
  Replace,    // the file is emptied first
  WriteOver,  // the output is written over the file from its top; the writer cuts off what is
              // left beyond its end (QvCutFileHere), which spares the file system freeing and
              // allocating the whole file again
};

// Opens pName for writing: for FILEDEST a missing file is made and an existing one is treated
// as Mode says; a port must exist. Returns 0 and the handle in *phf, or the
// open's return code with *phf = QV_INVALID_HFILE.
APIRET OpenPrintDest(PCSZ pName, BYTE Dest, FileOpen Mode, HFILE *phf);

// The text of the error box for a destination that could not be opened: what was to be
// opened, what it stands for, and why it failed (rc from OpenPrintDest). Writes into pBuf
// (cbBuf bytes).
void PrintDestErrorText(PCSZ pName, APIRET rc, char *pBuf, size_t cbBuf);

// The text of the error box for output that could not be written in full (rc: the first
// failed or short write).
void PrintWriteErrorText(PCSZ pName, APIRET rc, char *pBuf, size_t cbBuf);
