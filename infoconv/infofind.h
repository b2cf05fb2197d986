// infofind.h - where the machine's Info manuals are.
//
//   InfoSearchDirs    the directories along INFOPATH, then the standard ones, as info has them
//   FindInfoManual    the main file of a manual named "coreutils" (or "coreutils.info")
//   FindDirFiles      the "dir" files of those directories, in search order
//   InstalledManuals  the main files of every manual in those directories
//   AddInfoSearchDir  one more directory to search first (the folder of a file opened by path)
#pragma once

#include <string>
#include <vector>

// Each directory ends in '/'. INFOPATH is a ':'-separated list; an empty entry (a leading,
// doubled or trailing ':') stands for the standard directories.
std::vector<std::string> InfoSearchDirs();

// The path of the manual's main file, or "" when no directory holds it. A name holding '/'
// is taken as a path and returned as it is when the file exists.
std::string FindInfoManual(const std::string &Manual);

std::vector<std::string> FindDirFiles();

// One main file per manual name (the first found along the search), sorted by name.
std::vector<std::string> InstalledManuals();

void AddInfoSearchDir(const std::string &Dir);
