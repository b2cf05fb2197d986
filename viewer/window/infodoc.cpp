// infodoc.cpp - opening converted Info manuals from the viewer's command line.
#include "viewer/window/infodoc.h"

#include <cstdio>
#include <future>
#include <string>

#include "common/locfile.h"
#include "common/strtable.h"
#include "viewer/model/startfail.h"
#include "infoconv/infocache.h"

namespace {

struct InfoOutcome {
  InfoStart Result = InfoStart::NotInfo;
  std::string Path;     // the converted file
  std::string Reason;   // why it failed
};

std::future<InfoOutcome> Pending;   // the conversion begun by StartInfoConversion

InfoOutcome Convert(int argc, char **pArgv) {
  InfoOutcome out;
  out.Result = InfoStartDocument(argc, pArgv, out.Path, out.Reason);
  return out;
}

}  // namespace

void StartInfoConversion(int argc, char **pArgv) {
  Pending = std::async(std::launch::async, Convert, argc, pArgv);
}

InfoStart StartInfoDocument(int argc, char **pArgv, char *pBuf, std::size_t cbBuf) {
  InfoOutcome out = Pending.valid() ? Pending.get() : Convert(argc, pArgv);
  if (out.Result == InfoStart::Ready && out.Path.size() >= cbBuf) {
    out.Reason = "the cache folder's path is too long: " + out.Path;
    out.Result = InfoStart::Failed;
  }
  if (out.Result == InfoStart::Failed) {
    PCSZ pWhat = std::string(pArgv[1]) != "--info" ? pArgv[1] : argc > 2 ? pArgv[2] : "dir";
    ReportStartFailure(FileNotFound, pWhat, out.Reason.c_str(), HWND_DESKTOP);
  }
  if (out.Result != InfoStart::Ready) return out.Result;
  std::snprintf(pBuf, cbBuf, "%s", out.Path.c_str());
  SetLocateProvider(ProvideInfoFile);   // other manuals are converted when a link reaches them
  return out.Result;
}
