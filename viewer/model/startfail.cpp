// startfail.cpp - a failed start told with its file and reason, on the screen and on stderr.
//
// A reader who started the viewer from a terminal sees the reason there too; the program's
// exit status tells a script that it failed.
#include "viewer/model/startfail.h"

#include <cstdio>
#include <string>

#include "viewer/model/msgbox.h"

void ReportStartFailure(PCSZ pMsg, PCSZ pPath, PCSZ pReason, HWND hwnd) {
  const std::string Text = std::string(pMsg) + "\n" + (pPath && *pPath ? pPath : "(no file)") + ": " + pReason;
  std::fprintf(stderr, "%s\n", Text.c_str());
  std::fflush(stderr);
  DisplayError(Text.c_str(), hwnd, nullptr);
}
