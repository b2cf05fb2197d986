// infocache.h - converted manuals kept in a folder, converted again when their Info file changes.
//
//   InfoCacheDir          $XDG_CACHE_HOME/quorvane/info/ (else ~/.cache/quorvane/info/), made
//   InfoSourceStamp       what identifies an Info file's current state: paths, sizes, times
//   PrepareInfoManual     converts an Info file into a folder unless its result is up to date
//   PrepareInfoDirectory  the directory of every manual ("dir.txt"), from the dir files
//   ProvideInfoFile       makes a converted manual that a link asks for in the cache folder
//
// The converted file's first line (a comment, outside every node) holds the stamp of the Info
// file it came from; a different stamp means the file is converted again.
#pragma once

#include <string>
#include <vector>

#include "infoconv/infoconv.h"

// The cache folder, ending in '/', created when missing; "" when it cannot be made.
std::string InfoCacheDir();

// Every file of the manual (its main file and the pieces beside it) with size and time.
std::string InfoSourceStamp(const std::string &InfoPath);

enum class InfoPrepared {
  UpToDate,    // the converted file was already there for this Info file
  Converted,   // it was written now
  Failed,      // nothing could be converted (Result.Notes says why)
};

// Converts InfoPath into OutDir (ending in '/') unless the file there carries its stamp.
// Result.OutputPath names the converted file in every case but Failed.
InfoPrepared PrepareInfoManual(const std::string &InfoPath, const std::string &OutDir,
                               InfoConversion &Result);

// Writes OutDir + "dir.txt" from the dir files along the Info path, merged; without any,
// from the list of installed manuals.
InfoPrepared PrepareInfoDirectory(const std::string &OutDir, InfoConversion &Result);

// For a file named pFileName wanted in pDirName: when that is the cache folder and the name
// is a converted manual's ("sed.txt", "dir.txt"), converts it there if missing or out of date.
// Safe to call from any thread.
void ProvideInfoFile(const char *pFileName, const char *pDirName);
