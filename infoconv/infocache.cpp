// infocache.cpp - the folder of converted manuals and when a manual is converted again.
#include "infoconv/infocache.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "infoconv/infofind.h"
#include "infoconv/infonames.h"
#include "infoconv/infoparse.h"

namespace {

// ProvideInfoFile holds this lock over both the stamp check and the write, so a second thread that
// asks for the same manual waits and then finds it up to date. PrepareInfoManual and
// PrepareInfoDirectory do not take it themselves.
std::mutex ConvertLock;   // one conversion at a time, whichever thread asks

// Makes one folder per '/' after the root, so Dir must end in '/' for its last folder to be made:
// "/a/b/" makes "/a", then "/a/b".
bool MakeDirs(const std::string &Dir) {
  for (std::size_t at = Dir.find('/', 1); at != std::string::npos; at = Dir.find('/', at + 1)) {
    std::string part = Dir.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir gives when a plain file has the name, so the result rests on this
  // last look at the whole path.
  struct stat st;
  return stat(Dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StampOf(const std::string &Path) {
  struct stat st;
  if (stat(Path.c_str(), &st) != 0) return Path + " missing";
  // The nanoseconds are not padded to nine digits. That does no harm, because stamps are compared
  // as whole texts and never read back as numbers.
  return Path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

bool Exists(const std::string &Path) {
  struct stat st;
  return stat(Path.c_str(), &st) == 0;
}

// The first line of the file at Path, without its line end.
std::string FirstLineOf(const std::string &Path) {
  int fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  // A file that cannot be opened or read, or is empty, gives "". CarriesStamp expects at least ";
  // ", so each of these cases leads to a new conversion.
  if (n <= 0) return "";
  std::string line(buf, static_cast<std::size_t>(n));
  std::size_t end = line.find_first_of("\r\n");
  return end == std::string::npos ? line : line.substr(0, end);
}

// The "; " must match what ConvertInfoManual puts before its FirstLine, or no converted file would
// ever count as up to date.
bool CarriesStamp(const std::string &Path, const std::string &Stamp) {
  return FirstLineOf(Path) == "; " + Stamp;
}

// A dir file's Top node gets the menu entries of the other dir files.
void MergeDirMenus(InfoManual &Into, const InfoManual &From) {
  if (Into.Nodes.empty() || From.Nodes.empty()) return;
  const std::string &body = From.Nodes.front().Body;
  std::size_t menu = body.find("* Menu:");
  // Copying starts after the line that holds "* Menu:", so the merged node does not repeat that
  // heading. A heading with no line end after it has no entries to add.
  std::size_t from = menu == std::string::npos ? 0 : body.find('\n', menu);
  if (from == std::string::npos) return;
  Into.Nodes.front().Body += "\n" + body.substr(from + 1);
}

// A directory made from the installed manuals when the machine has no dir file.
InfoManual GeneratedDirectory(const std::vector<std::string> &Manuals) {
  // The directory is built as a parsed manual with one node in Info's own menu form, so the usual
  // conversion turns its entries into links. A manual named "sed" gives "* sed: (sed).", where the
  // brackets name another manual.
  InfoManual M;
  M.Name = "dir";
  InfoNode Top;
  Top.Name = "Top";
  Top.Body = "\nManuals on this machine\n***********************\n\n* Menu:\n\n";
  for (const std::string &path : Manuals) {
    std::string name = InfoManualName(path);
    Top.Body += "* " + name + ": (" + name + ").\n";
  }
  M.Nodes.push_back(std::move(Top));
  return M;
}

// Result.OutputPath must be set before the call: it is the file written here. The manual's notes
// gathered so far are kept, and a write error is added after them.
InfoPrepared WriteDirectory(const InfoManual &M, const std::string &Stamp, const std::string &OutDir,
                            InfoConversion &Result) {
  Result.Nodes = M.Nodes.size();
  std::string text = ConvertInfoManual(M, Stamp, &Result.OtherManuals, Result.Notes);
  int rc = WriteFileReplacing(Result.OutputPath, text);
  if (rc == 0) return InfoPrepared::Converted;
  Result.Notes.push_back(Result.OutputPath + ": " + std::strerror(rc));
  return InfoPrepared::Failed;
}

// The cache folder's path, ending in '/' ("" without XDG_CACHE_HOME and HOME).
std::string CachePath() {
  std::string dir;
  const char *pCache = std::getenv("XDG_CACHE_HOME");
  const char *pHome = std::getenv("HOME");
  // A relative path in either variable is passed over. HOME "/home/u" alone gives
  // "/home/u/.cache/quorvane/info/". Nothing is created here, so ProvideInfoFile can compare
  // folders without making one.
  if (pCache && pCache[0] == '/')
    dir = pCache;
  else if (pHome && pHome[0] == '/')
    dir = std::string(pHome) + "/.cache";
  else
    return "";
  return dir + "/quorvane/info/";
}

}  // namespace

std::string InfoCacheDir() {
  std::string dir = CachePath();
  return !dir.empty() && MakeDirs(dir) ? dir : "";
}

std::string InfoSourceStamp(const std::string &InfoPath) {
  std::string stamp = "qvinfo source " + StampOf(InfoPath);
  // Pieces of a split manual sit beside it: "find.info.gz" has "find.info-1.gz", ...
  std::string suffix;
  std::string stem = InfoPath;
  for (const char *pSuffix : {".gz", ".xz"}) {
    std::size_t len = std::char_traits<char>::length(pSuffix);
    // The size test comes first: it keeps the subtraction from wrapping below zero and leaves a
    // stem of at least one character.
    if (stem.size() > len && stem.compare(stem.size() - len, len, pSuffix) == 0) {
      suffix = pSuffix;
      stem.resize(stem.size() - len);
    }
  }
  // Pieces are numbered from 1 and the first missing number ends the search. A piece added at the
  // end lengthens the stamp, so it too causes a new conversion.
  for (int piece = 1;; ++piece) {
    std::string path = stem + "-" + std::to_string(piece) + suffix;
    if (!Exists(path)) break;
    stamp += " | " + StampOf(path);
  }
  return stamp;
}

InfoPrepared PrepareInfoManual(const std::string &InfoPath, const std::string &OutDir,
                               InfoConversion &Result) {
  Result = InfoConversion{};
  Result.Manual = InfoManualName(InfoPath);
  Result.OutputPath = OutDir + ManualFileName(Result.Manual);
  // The stamp is taken before the file is read. If the file changes during the conversion, the
  // result carries the older stamp and is converted again next time.
  std::string stamp = InfoSourceStamp(InfoPath);
  // On this path Result holds only the manual's name and the output path; Nodes stays 0 and no
  // manuals or notes are listed.
  if (CarriesStamp(Result.OutputPath, stamp)) return InfoPrepared::UpToDate;
  return ConvertInfoFile(InfoPath.c_str(), OutDir, stamp, Result) ? InfoPrepared::Converted
                                                                  : InfoPrepared::Failed;
}

InfoPrepared PrepareInfoDirectory(const std::string &OutDir, InfoConversion &Result) {
  Result = InfoConversion{};
  Result.Manual = "dir";
  Result.OutputPath = OutDir + ManualFileName("dir");
  std::vector<std::string> dirFiles = FindDirFiles();
  std::string stamp = "qvinfo directory";
  for (const std::string &path : dirFiles) stamp += " | " + StampOf(path);
  std::vector<std::string> manuals;
  if (dirFiles.empty()) {
    manuals = InstalledManuals();
    // Only the paths count here, without size or time: the generated directory shows nothing but
    // names, so it changes when a manual is added or removed, not when one is edited.
    for (const std::string &path : manuals) stamp += " | " + path;
  }
  if (CarriesStamp(Result.OutputPath, stamp)) return InfoPrepared::UpToDate;
  if (dirFiles.empty()) return WriteDirectory(GeneratedDirectory(manuals), stamp, OutDir, Result);
  InfoManual M;
  for (const std::string &path : dirFiles) {
    InfoManual one;
    bool ok = ParseInfoManual(path.c_str(), one);
    Result.Notes.insert(Result.Notes.end(), one.Notes.begin(), one.Notes.end());
    if (!ok) continue;
    // The first dir file that yields nodes becomes the base, and later ones only add to its first
    // node. One that fails to parse leaves just its notes.
    if (M.Nodes.empty())
      M = std::move(one);
    else
      MergeDirMenus(M, one);
  }
  // Reached with no nodes when dir files exist but none could be used. The list is fetched here
  // because manuals was filled only for the case without dir files.
  if (M.Nodes.empty()) M = GeneratedDirectory(InstalledManuals());
  M.Name = "dir";
  return WriteDirectory(M, stamp, OutDir, Result);
}

void ProvideInfoFile(const char *pFileName, const char *pDirName) {
  if (!pFileName || !pDirName) return;
  const std::string CacheDir = CachePath();
  std::string dir = pDirName;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // The folders are compared as text, after the closing '/' is added, so another spelling of the
  // same folder is not taken for the cache.
  if (CacheDir.empty() || dir != CacheDir) return;
  std::string file = pFileName;
  if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".txt") != 0) return;
  std::string manual = file.substr(0, file.size() - 4);
  // Taken only after the cheap tests on the names, so requests for files outside the cache never
  // wait for a conversion.
  std::lock_guard<std::mutex> hold(ConvertLock);
  InfoConversion result;
  if (manual == "dir") {
    PrepareInfoDirectory(CacheDir, result);
    return;
  }
  std::string path = FindInfoManual(manual);
  // The manual found must convert to the very file asked for; otherwise the work would write a
  // different file and the wanted one would still be missing.
  if (!path.empty() && ManualFileName(InfoManualName(path)) == file)
    PrepareInfoManual(path, CacheDir, result);
}
