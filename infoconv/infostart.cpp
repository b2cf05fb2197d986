// infostart.cpp - turning the viewer's command line into a converted Info manual to open.
#include "infoconv/infostart.h"

#include <strings.h>

#include "infoconv/infocache.h"
#include "infoconv/infofind.h"
#include "infoconv/inforead.h"

namespace {

// The viewer's own options ("/np", "/ex", "/e", "/p=..."), which never name a manual.
bool IsViewerOption(const char *pArg) {
  // Whole options must match, but "/p=" is compared as a prefix: "/P=intro" is an option, "/print"
  // is not.
  return strcasecmp(pArg, "/np") == 0 || strcasecmp(pArg, "/ex") == 0 ||
         strcasecmp(pArg, "/e") == 0 || strncasecmp(pArg, "/p=", 3) == 0;
}

InfoStart Finish(InfoPrepared Prepared, const InfoConversion &Result, std::string &Path,
                 std::string &Reason) {
  if (Prepared == InfoPrepared::Failed) {
    // The last note serves as the reason; the manual's name stands in when there are no notes.
    Reason = Result.Notes.empty() ? "cannot convert " + Result.Manual : Result.Notes.back();
    return InfoStart::Failed;
  }
  Path = Result.OutputPath;
  return InfoStart::Ready;
}

InfoStart StartManual(const std::string &InfoPath, std::string &Path, std::string &Reason) {
  std::string cache = InfoCacheDir();
  if (cache.empty()) {
    Reason = "no cache folder for converted manuals";
    return InfoStart::Failed;
  }
  std::size_t slash = InfoPath.rfind('/');
  // The file's own folder joins the search before conversion starts. "/a/b/ls.info" adds "/a/b/",
  // slash included; a bare file name adds nothing.
  if (slash != std::string::npos) AddInfoSearchDir(InfoPath.substr(0, slash + 1));
  InfoConversion Result;
  // Finish takes Result by reference, so it sees what the preparation call filled in.
  return Finish(PrepareInfoManual(InfoPath, cache, Result), Result, Path, Reason);
}

}  // namespace

InfoStart InfoStartDocument(int argc, char **argv, std::string &Path, std::string &Reason) {
  if (argc < 2 || !argv[1]) return InfoStart::NotInfo;
  // Without "--info" the content decides, and a file that cannot be read is NotInfo, with Reason
  // left untouched.
  if (std::string(argv[1]) != "--info")
    return FileLooksLikeInfo(argv[1]) ? StartManual(argv[1], Path, Reason) : InfoStart::NotInfo;
  // "--info /np" fails this test and so opens the directory of manuals.
  if (argc > 2 && argv[2] && !IsViewerOption(argv[2])) {
    std::string found = FindInfoManual(argv[2]);
    if (found.empty()) {
      Reason = std::string("no Info manual named ") + argv[2];
      return InfoStart::Failed;
    }
    return StartManual(found, Path, Reason);
  }
  std::string cache = InfoCacheDir();
  if (cache.empty()) {
    Reason = "no cache folder for converted manuals";
    return InfoStart::Failed;
  }
  InfoConversion Result;
  return Finish(PrepareInfoDirectory(cache, Result), Result, Path, Reason);
}
