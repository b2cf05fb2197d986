// infofind.cpp - finding Info manuals along INFOPATH and the standard directories.
#include "infoconv/infofind.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

#include "infoconv/infoparse.h"

namespace {

const char *const StandardDirs[] = {"/usr/local/share/info/", "/usr/local/info/",
                                    "/usr/share/info/", "/usr/info/"};
const char *const Suffixes[] = {"", ".gz", ".xz"};

std::mutex ExtraLock;
std::vector<std::string> ExtraDirs;   // folders of files opened by path, searched first

bool IsFile(const std::string &Path) {
  struct stat st;
  return stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void AddUnique(std::vector<std::string> &Dirs, std::string Dir) {
  if (Dir.empty()) return;
  if (Dir.back() != '/') Dir += '/';
  if (std::find(Dirs.begin(), Dirs.end(), Dir) == Dirs.end()) Dirs.push_back(Dir);
}

std::string Lower(std::string Text) {
  for (char &c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

// "find.info-2.gz": a piece of a split manual, not a manual of its own.
bool IsPieceName(const std::string &Name) {
  std::string base = Name;
  for (const char *pSuffix : {".gz", ".xz"}) {
    std::size_t len = std::char_traits<char>::length(pSuffix);
    if (base.size() > len && base.compare(base.size() - len, len, pSuffix) == 0)
      base.resize(base.size() - len);
  }
  std::size_t dash = base.rfind('-');
  if (dash == std::string::npos || dash + 1 == base.size()) return false;
  bool digits = base.find_first_not_of("0123456789", dash + 1) == std::string::npos;
  return digits && dash >= 5 && base.compare(dash - 5, 5, ".info") == 0;
}

bool IsManualName(const std::string &Name) {
  if (Name.empty() || Name[0] == '.' || IsPieceName(Name)) return false;
  std::string base = InfoManualName(Name);
  return base != "dir" && Name.find(".info") != std::string::npos;
}

}  // namespace

void AddInfoSearchDir(const std::string &Dir) {
  std::lock_guard<std::mutex> hold(ExtraLock);
  AddUnique(ExtraDirs, Dir);
}

std::vector<std::string> InfoSearchDirs() {
  std::vector<std::string> dirs;
  {
    std::lock_guard<std::mutex> hold(ExtraLock);
    dirs = ExtraDirs;
  }
  const char *pPath = std::getenv("INFOPATH");
  std::string path = pPath ? pPath : ":";
  std::size_t at = 0;
  for (;;) {
    std::size_t colon = path.find(':', at);
    std::string entry = path.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    if (entry.empty())
      for (const char *pDir : StandardDirs) AddUnique(dirs, pDir);
    else
      AddUnique(dirs, entry);
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  return dirs;
}

std::string FindInfoManual(const std::string &Manual) {
  if (Manual.empty()) return "";
  if (Manual.find('/') != std::string::npos) return IsFile(Manual) ? Manual : "";
  std::vector<std::string> names = {Manual + ".info", Manual};
  if (Lower(Manual) != Manual) {
    names.push_back(Lower(Manual) + ".info");
    names.push_back(Lower(Manual));
  }
  for (const std::string &dir : InfoSearchDirs())
    for (const std::string &name : names)
      for (const char *pSuffix : Suffixes)
        if (IsFile(dir + name + pSuffix)) return dir + name + pSuffix;
  return "";
}

std::vector<std::string> FindDirFiles() {
  std::vector<std::string> found;
  for (const std::string &dir : InfoSearchDirs())
    for (const char *pSuffix : Suffixes)
      if (IsFile(dir + "dir" + pSuffix)) {
        found.push_back(dir + "dir" + pSuffix);
        break;
      }
  return found;
}

std::vector<std::string> InstalledManuals() {
  std::map<std::string, std::string> byName;
  for (const std::string &dir : InfoSearchDirs()) {
    DIR *pDir = opendir(dir.c_str());
    if (!pDir) continue;
    std::vector<std::string> names;
    while (dirent *pEntry = readdir(pDir)) names.push_back(pEntry->d_name);
    closedir(pDir);
    std::sort(names.begin(), names.end());
    for (const std::string &name : names)
      if (IsManualName(name) && IsFile(dir + name)) byName.emplace(InfoManualName(name), dir + name);
  }
  std::vector<std::string> out;
  for (const auto &entry : byName) out.push_back(entry.second);
  return out;
}
