// editor.cpp - starting the editor on a node's source file, optionally at the node's start line.
//
// The editor is started without a shell from a list of words, so the file is always one
// argument: a blank or a quote in its name cannot split it or reach the editor as another
// option. The line is the one of the node's ";start(" tag, found by reading the file, since a
// node keeps no line number of its own.
#include "viewer/features/editor.h"

#include <cstring>
#include <string>

#include "common/startcache.h"
#include "platform/os/ospath.h"
#include "viewer/model/options.h"
#include "viewer/window/commands.h"
#include "viewer/window/globals.h"

namespace {

// Editors that open a file at a line given as "+LINE" before it.
constexpr const char *PlusLineEditors[] = {
    "vi",   "vim",  "nvim", "gvim", "view",  "emacs", "emacsclient", "nano", "pico",
    "micro", "kak", "gedit", "kate", "kwrite", "joe", "mcedit",      "xed",  "pluma"};

// Editors that take "--goto FILE:LINE".
constexpr const char *GotoEditors[] = {"code", "codium"};

template <std::size_t N>
bool Listed(const char *const (&Names)[N], const std::string &Name) {
  for (const char *p : Names)
    if (Name == p)
      return true;
  return false;
}

std::string BaseName(const std::string &Program) {
  const std::size_t Slash = Program.rfind('/');
  return Slash == std::string::npos ? Program : Program.substr(Slash + 1);
}

std::vector<std::string> Words(PCSZ pLine) {
  std::vector<std::string> Out;
  char **ppWords = QvSplitCommandLine(pLine);
  for (char **p = ppWords; p && *p; ++p)
    Out.emplace_back(*p);
  QvFreeArgv(ppWords);
  return Out;
}

// The line of NodeName's start tag in the file Path; 0 when it cannot be read or has none.
ULONG StartLineOf(const std::string &Path, PCSZ NodeName) {
  if (!NodeName)
    return 0;
  const STARTLINEINDEX *pIndex = HoldStartLines(Path.c_str(), nullptr);  // mostly made by the fetch
  STARTLINE Found = {0, 0};
  FindStartLine(pIndex, NodeName, &Found);
  ReleaseStartLines(pIndex);
  return Found.LineNo;
}

std::string Text(PCSZ p) { return p ? std::string(p) : std::string(); }

}  // namespace

std::vector<std::string> EditArgv(PCSZ pEditor, const std::string &Path, ULONG Line) {
  std::vector<std::string> Argv = Words(pEditor);
  if (Argv.empty())
    return Argv;
  const std::string Name = BaseName(Argv[0]);
  if (Line != 0 && Listed(PlusLineEditors, Name)) {
    Argv.push_back('+' + std::to_string(Line));
    Argv.push_back(Path);
  } else if (Line != 0 && Listed(GotoEditors, Name)) {
    Argv.push_back("--goto");
    Argv.push_back(Path + ':' + std::to_string(Line));
  } else {
    Argv.push_back(Path);
  }
  return Argv;
}

BOOL QVEdit(PSZ File, PSZ Dir, PSZ NodeName) {
  const std::string Path = Text(Dir) + Text(File);
  const ULONG Line = (GlobalParms & EditWithLocate) ? StartLineOf(Path, NodeName) : 0;
  std::vector<std::string> Words = EditArgv(Editor, Path, Line);
  if (Words.empty())  // an empty QVE: there is no program to start
    return FALSE;
  std::vector<char *> Argv;
  for (std::string &W : Words)
    Argv.push_back(W.data());
  Argv.push_back(nullptr);
  return QvSpawn(Argv.data(), FALSE, nullptr) != 0;
}
