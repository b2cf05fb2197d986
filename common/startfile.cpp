// startfile.cpp - where a starting file is, and the name of its first node.
#include "common/startfile.h"

#include <cstdlib>
#include <cstring>

#include "common/filebuff.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/startreason.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"

namespace {

// Splits a starting file's path into directory and bare name, and separately reads a file line by
// line until a start line yields a node name.
constexpr char StartPrefix[] = ";start(";  // a start line, without its ')'
constexpr std::size_t StartPrefixLen = sizeof(StartPrefix) - 1;

}  // namespace

void SplitStartingFile(PCSZ pCmdLine, std::string &Dir, std::string &File) {
  const std::string CmdLine = pCmdLine ? pCmdLine : "";
  // The last separator of either kind decides: "docs/a.txt" gives "docs/" and "a.txt", and a path
  // ending in a separator gives an empty File.
  const std::size_t Sep = CmdLine.find_last_of("/\\");
  if (Sep != std::string::npos) {
    Dir = CmdLine.substr(0, Sep + 1);
    File = CmdLine.substr(Sep + 1);
    return;
  }
  char Cwd[QvPathBufferSize] = "";
  getcwd(Cwd, static_cast<ULONG>(QvMaxPath));
  Dir = Cwd;
  // The root directory already ends in '/' and gets no second one; an empty Cwd becomes "/".
  if (Dir.empty() || Dir.back() != '/') Dir += '/';
  File = CmdLine;
}

PCSZ FirstNodeOf(PCSZ pPath, std::string &Name) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(pPath);
  if (pFBI == nullptr) return StartFailureReason(pPath, ReasonUnreadable);
  bool bFound = false;
  while (!bFound && !FBDone(pFBI)) {
    PSZ pLine = GetNextLine(pFBI, nullptr);
    if (pLine == nullptr) continue;  // no memory for this line: the reader has moved past it
    if (!FBContinuedPiece(pFBI) && QvAsciiNCaseCmp(pLine, StartPrefix, StartPrefixLen) == 0) {
      PCSZ pName = pLine + StartPrefixLen;
      PCSZ pClose = std::strchr(pName, ')');
      // Name takes its own copy because pLine is freed below; ";start(Intro) x" gives "Intro".
      Name = pClose ? std::string(pName, static_cast<std::size_t>(pClose - pName)) : std::string(pName);
      bFound = true;
    }
    std::free(pLine);
  }
  FBClose(pFBI);
  // Without a start line, Name keeps the caller's old value.
  return bFound ? nullptr : ReasonNoStartLine;
}
