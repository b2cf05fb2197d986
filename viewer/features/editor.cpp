// editor.cpp - starting the editor on a node's source file, optionally at the node's start line.
//
// The editor is started like a ";pmshell()" program: its name is the program, the file and the
// locate command are its parameters. A command that would not fit its buffer is not started at
// all, since a cut one could name another file.
#include "viewer/features/editor.h"

#include <cstring>
#include <string>

#include "viewer/model/options.h"
#include "viewer/window/commands.h"
#include "viewer/window/globals.h"

namespace {

std::string Text(PCSZ p) { return p ? std::string(p) : std::string(); }

}  // namespace

BOOL BuildEditCommand(PCSZ File, PCSZ Dir, PCSZ NodeName, BOOL Locate, char *pBuf) {
  pBuf[0] = '\0';
  if (Editor[0] == '\0')  // an empty QVE: there is no program to start, and the file is none
    return FALSE;
  std::string Path = Text(Dir) + Text(File);
  if (Path.find(' ') != std::string::npos)
    Path = '"' + Path + '"';
  std::string Cmd = std::string(Editor) + ' ' + Path;
  if (Locate)
    Cmd += LocateCmdPart1 + Text(NodeName) + LocateCmdPart2;
  if (Cmd.size() >= EditCommandBuffer)
    return FALSE;
  memcpy(pBuf, Cmd.c_str(), Cmd.size() + 1);
  return TRUE;
}

void QVEdit(PSZ File, PSZ Dir, PSZ NodeName) {
  char Cmd[EditCommandBuffer];
  if (BuildEditCommand(File, Dir, NodeName, (GlobalParms & EditWithLocate) != 0, Cmd))
    PmShellFunc(Cmd);
}
