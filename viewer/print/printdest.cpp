// printdest.cpp - the print destination: its name, its opening, and its open errors in words.
#include "viewer/print/printdest.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/locfile.h"
#include "common/outbuffer.h"
#include "platform/os/os.h"
#include "viewer/window/inimap.h"

// Keeps the one name that print commands open and turns a destination and a mode into the way the
// output is opened. SetPrintDestStr fills PrintTo, callers hand that name or a copy of it to
// OpenPrintDest, and a return code other than success goes with the same name to one of the two
// text functions. These put the name, what it stands for and the reason into one sentence.
char PrintTo[PrintToSize] = "LPT1";
char LongPrintFile[PrintToSize] = "";

namespace {

constexpr PCSZ PortNames[] = {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"};
static_assert(sizeof(PortNames) / sizeof(PortNames[0]) == FILEDEST,
              "one port name for each destination before FILEDEST");

const char *ReasonText(APIRET rc) {
  switch (rc) {
    case ERROR_FILE_NOT_FOUND: return "it does not exist";
    case ERROR_PATH_NOT_FOUND: return "a directory of its path does not exist";
    case ERROR_ACCESS_DENIED: return "access is denied, or it is a directory";
    case ERROR_FILENAME_EXCED_RANGE: return "its name is too long";
    case ERROR_INVALID_PARAMETER: return "its name is not valid";
    case ERROR_OPEN_FAILED: return "it cannot be opened that way";
    case ERROR_NOT_ENOUGH_MEMORY: return "memory ran out";
    case ERROR_SHARING_VIOLATION: return "the file is in use by another print";
    default: return "the system refused to open it";
  }
}

// What a file name stands for: the name itself when absolute, else the current directory too.
std::string FileTarget(PCSZ pName) {
  if (pName[0] == '/' || pName[0] == '\\')
    return std::string("the file ") + pName;
  char Cwd[512];
  getcwd(Cwd, sizeof(Cwd));
  return std::string("the file ") + pName + " in " + Cwd;
}

}  // namespace

void SetPrintDestStr(BYTE Dest, PCSZ pFileName) {
  // Dest is the index into PortNames here, so the order of that table must stay the order of the
  // destinations: 0 gives "LPT1", 5 gives "COM2".
  if (Dest < FILEDEST) {
    snprintf(PrintTo, sizeof(PrintTo), "%s", PortNames[Dest]);
  } else if (Dest == FILEDEST) {
    // The length stops one byte short of the buffer, which leaves room for the NUL; a null name
    // gives 0 and so an empty PrintTo.
    const size_t Len = pFileName ? strnlen(pFileName, PrintToSize - 1) : 0;
    memcpy(PrintTo, pFileName ? pFileName : "", Len);
    PrintTo[Len] = '\0';
  }
}

APIRET OpenPrintDest(PCSZ pName, BYTE Dest, FileOpen Mode, HFILE *phf) {
  // A file stands for a printer: what was printed before stays and the new output follows it,
  // unless it is to be replaced. A port must exist and is written as it is.
  const bool bFile = Dest == FILEDEST;
  // Mode counts for a file only. WriteOver opens a file just as a port is opened, with nothing
  // emptied: 900 bytes written over a 1000-byte file leave its last 100 in place until the writer
  // cuts them off.
  const OutputStart Start = !bFile || Mode == FileOpen::WriteOver ? OutputStart::AsItIs
                            : Mode == FileOpen::Append              ? OutputStart::AtEnd
                                                                    : OutputStart::Emptied;
  return OpenOutputFile(pName, bFile ? FALSE : TRUE, Start, phf);
}

void PrintDestErrorText(PCSZ pName, APIRET rc, char *pBuf, size_t cbBuf) {
  // An empty name is answered first, whatever rc says, because the reader has to choose a file
  // rather than look into a system error.
  if (!pName || pName[0] == '\0') {
    snprintf(pBuf, cbBuf, "Nothing was printed: no output file is named. Choose one under "
                          "Settings, Print...");
    return;
  }
  char Port[300];
  // The name itself, not a destination value, decides the wording: what QvDescribePort does not
  // take for a port is described as a file.
  std::string Target = QvDescribePort(pName, Port, sizeof(Port)) ? std::string(Port) : FileTarget(pName);
  snprintf(pBuf, cbBuf, "Nothing was printed: %s (%s) cannot be opened: %s.", pName,
           Target.c_str(), ReasonText(rc));
}

void PrintWriteErrorText(PCSZ pName, APIRET rc, char *pBuf, size_t cbBuf) {
  char Port[300];
  std::string Target = QvDescribePort(pName, Port, sizeof(Port)) ? std::string(Port) : FileTarget(pName);
  PCSZ pWhy = rc == ERROR_GEN_FAILURE         ? "only part of it was written (the disk may be full)"
              : rc == ERROR_NOT_ENOUGH_MEMORY ? "memory ran out"
                                              : "the system refused to write it";
  snprintf(pBuf, cbBuf, "The output is not complete: %s (%s) could not be written: %s.", pName,
           Target.c_str(), pWhy);
}
