// infodoc.cpp - opening converted Info manuals from the viewer's command line.
#include "viewer/window/infodoc.h"

#include <cstdio>
#include <string>

#include "common/locfile.h"
#include "infoconv/infocache.h"

InfoStart StartInfoDocument(int argc, char **pArgv, char *pBuf, std::size_t cbBuf) {
  std::string path, reason;
  InfoStart rc = InfoStartDocument(argc, pArgv, path, reason);
  if (rc == InfoStart::Ready && path.size() >= cbBuf) {
    reason = "the cache folder's path is too long: " + path;
    rc = InfoStart::Failed;
  }
  if (rc == InfoStart::Failed) std::fprintf(stderr, "qvpm: %s\n", reason.c_str());
  if (rc != InfoStart::Ready) return rc;
  std::snprintf(pBuf, cbBuf, "%s", path.c_str());
  SetLocateProvider(ProvideInfoFile);   // other manuals are converted when a link reaches them
  return rc;
}
