// printall_run.cpp - runs Print All's tree walk from the first node of a starting file into an
// output file, as the viewer does once the document's profile is read: for comparing outputs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <atomic>

#include "common/filebuff.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "linkwalk/linkrecord.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "viewer/model/profile.h"
#include "viewer/print/printall.h"
#include "viewer/print/printwalk.h"
#include "viewer/window/inimap.h"

// Resolves START to a folder and file, reads that file's profile, then scans the file for the
// first ";start(" tag. The node named there becomes the root record handed to PrintTree, and the
// count it returns goes to standard output. Exit codes tell the failures apart: 2 for missing
// arguments, 3 when the file can't be located or opened, 4 when it has no start tag.
int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: printall_run START OUT\n");
    return 2;
  }
  std::string start = argv[1], dir, file;
  size_t sep = start.find_last_of("/\\");
  if (sep == std::string::npos) {
    dir = "./";
    file = start;
  } else {
    // The folder keeps its separator: "docs/A.TXT" splits into "docs/" and "A.TXT".
    dir = start.substr(0, sep + 1);
    file = start.substr(sep + 1);
  }
  char found[QvPathBufferSize] = {};
  if (LocateFile(file.c_str(), dir.c_str(), found) != 0) return 3;
  GetProfile(found, file.c_str(), 0);
  PFILEBUFFERINFO pFBI = PrimeFileBuffer((std::string(found) + file).c_str());
  if (!pFBI) return 3;
  std::string name;
  bool have = false;
  while (!have && !FBDone(pFBI)) {
    PSZ pLine = GetNextLine(pFBI, nullptr);
    // A null line does not end the scan; only FBDone or a found tag does.
    if (!pLine) continue;
    if (QvAsciiNCaseCmp(pLine, ";start(", 7) == 0) {
      name = pLine + 7;
      // ";start(N0.0)" leaves "N0.0"; without a closing bracket the rest of the line is the name.
      name.resize(name.find(')') == std::string::npos ? name.size() : name.find(')'));
      have = true;
    }
    std::free(pLine);
  }
  FBClose(pFBI);
  if (!have) return 4;
  APIRET rc = 1;
  HFILE h = OpenOutPut(argv[2], FILEDEST, &rc);
  std::atomic<USHORT> quit{FALSE};
  ULONG n = PrintTree(CreateLinkRecord(found, file.c_str(), name.c_str()), h, &quit, nullptr, nullptr);
  if (rc == NO_ERROR) DosClose(h);
  std::printf("%lu\n", static_cast<unsigned long>(n));
  return 0;
}
