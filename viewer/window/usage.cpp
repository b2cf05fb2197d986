// usage.cpp - what qvpm --help and qvpm --version print, on standard output, with no window.
#include "viewer/window/usage.h"

#include <cstring>

#include "viewer/window/productinfo.h"

namespace {

// Answers the information options with text on standard output and tells QvpmMain whether to go
// on. QvpmMain asks InfoOptionResult before it creates anything: a result of 0 or more becomes the
// exit code, a negative one lets start-up continue. The options listed here are parsed elsewhere,
// by ReadOptions among others, so a change there must be repeated in this text by hand.
constexpr const char *UsageText =
    "Usage: qvpm [DOCUMENT [OPTION]...]\n"
    "   or: qvpm --info [MANUAL] [OPTION]...\n"
    "Shows the hypertext document whose starting file is DOCUMENT, at its first node.\n"
    "Without a DOCUMENT it shows the bundled guide.\n"
    "With --info it shows the machine's Info manuals: the directory of every manual, or\n"
    "MANUAL (a name such as coreutils, or an Info file); a DOCUMENT that is an Info file\n"
    "opens the same way. Each is converted once into $XDG_CACHE_HOME/quorvane/info.\n"
    "\n"
    "Options (after the document; letter case does not matter):\n"
    "  /np          no printing: the Print menu and the print settings are removed\n"
    "  /ex          editing: File > Edit opens the node's source file in the editor\n"
    "  /e           editing with the locate command: the editor opens at the node's start line\n"
    "  /p=FILE      read the search path from FILE instead of QVPATH.PTH\n"
    "  -h, --help   show this text and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Environment variables:\n"
    "  QVE              the editor program that Edit starts\n"
    "  PATH             where the program itself is found when started by name\n"
    "  DPATH            folders (separated by ':') searched for QUORVANE.INI\n"
    "  XDG_CONFIG_HOME  the configuration folder (default ~/.config); QUORVANE.INI is kept in\n"
    "                   its quorvane folder when DPATH is unset\n"
    "  QV_SCRIPT        a file of steps to run instead of a person (see the author's help)\n"
    "  INFOPATH         folders (separated by ':') searched for Info manuals before the\n"
    "                   standard ones\n"
    "\n"
    "Files:\n"
    "  QVPATH.PTH       the search path file, beside the program\n"
    "  QUORVANE.INI     the viewer's settings (font, print destination, window size and place)\n"
    "  NAME.pro         a document's profile, beside its starting file NAME.txt\n"
    "  QVPMHELP.HLP     the reader's help (F1); QVPMAUTH.HLP, the author's help\n";

}  // namespace

// fputs adds no line end, so the text has to finish with its own.
void PrintUsage(FILE *pOut) { fputs(UsageText, pOut); }

void PrintVersion(FILE *pOut) { fprintf(pOut, "qvpm %s (built %s)\n", ProgramVersion(), BuildDate()); }

int InfoOptionResult(int argc, char **pArgv) {
  // Started without arguments, the viewer has nothing to compare and goes on to open the guide.
  if (argc < 2 || !pArgv[1])
    return -1;
  // The whole argument must match, in this letter case, unlike the slash options: "--HELP" yields
  // -1. Only argument 1 counts, so "qvpm guide.txt --help" starts the viewer.
  if (strcmp(pArgv[1], "--help") == 0 || strcmp(pArgv[1], "-h") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  if (strcmp(pArgv[1], "--version") == 0) {
    PrintVersion(stdout);
    return 0;
  }
  // Negative, because 0 already means that the text was printed and the run is over.
  return -1;
}
