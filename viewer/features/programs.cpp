// programs.cpp - starting the programs of ";pmshell()" and ";shell()" lines.
//
// A command line is a program name, then after one or more blanks its parameters. ";pmshell()"
// starts the program and goes on; ";shell()" runs it and returns when it has ended, so the
// viewer's window thread waits for it.
#include "viewer/features/programs.h"

#include <cstring>
#include <string>

#include "platform/os/os.h"
#include "viewer/window/commands.h"

namespace {

PCSZ SkipBlanks(PCSZ p) {
  while (*p == ' ')
    p++;
  return p;
}

// End of a program name: the next blank, carriage return or end of the line.
PCSZ NameEnd(PCSZ p) {
  while (*p && *p != ' ' && *p != '\r')
    p++;
  return p;
}

}  // namespace

long ShellPm(PCSZ ptr2title, PCSZ ptr2pgm, PCSZ ptr2parms) {
  char ObjectBuffer[ObjectBufferSize] = "";
  STARTDATA sd = {};
  sd.Length = sizeof(STARTDATA);
  sd.Related = SSF_RELATED_INDEPENDENT;
  sd.FgBg = SSF_FGBG_FORE;
  sd.TraceOpt = SSF_TRACEOPT_NONE;
  sd.PgmTitle = ptr2title;
  sd.PgmName = ptr2pgm;
  sd.PgmInputs = ptr2parms;
  sd.InheritOpt = SSF_INHERTOPT_SHELL;
  sd.SessionType = SSF_TYPE_DEFAULT;
  sd.PgmControl = SSF_CONTROL_VISIBLE;
  sd.ObjectBuffer = ObjectBuffer;
  sd.ObjectBuffLen = sizeof(ObjectBuffer);
  ULONG idSession = 0;
  PID pid = 0;
  return static_cast<long>(DosStartSession(&sd, &idSession, &pid));
}

BOOL PmShellFunc(PSZ pLine) {
  if (!pLine)
    return FALSE;
  PCSZ pName = SkipBlanks(pLine);
  if (*pName == '\r' || *pName == '\0')
    return FALSE;
  PCSZ pEnd = NameEnd(pName);
  const std::string Name(pName, pEnd);
  PCSZ pParms = nullptr;
  if (*pEnd == ' ') {
    PCSZ pRest = SkipBlanks(pEnd);
    if (*pRest != '\0' && *pRest != '\r')
      pParms = pRest;
  }
  return ShellPm(Name.c_str(), Name.c_str(), pParms) == 0;
}

void ShellOut(PSZ ptr2shellstr) {
  if (!ptr2shellstr)
    return;
  PCSZ pName = ptr2shellstr[0] == ' ' ? ptr2shellstr + 1 : ptr2shellstr;
  PCSZ pEnd = pName + strcspn(pName, " ");
  const std::string Name(pName, pEnd);
  if (Name.empty())
    return;
  // The argument block: the program name, a NUL, everything after the blank, two NULs.
  std::string Block;
  if (*pEnd == ' ') {
    Block = Name;
    Block += '\0';
    Block += pEnd + 1;
    Block += '\0';
    Block += '\0';
  }
  RESULTCODES Result = {};
  DosExecPgm(nullptr, 0, EXEC_SYNC, Block.empty() ? nullptr : Block.c_str(), nullptr, &Result, Name.c_str());
}
