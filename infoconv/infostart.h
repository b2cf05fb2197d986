// infostart.h - the viewer's start on an Info manual: "--info [MANUAL]" or an Info file.
//
//   InfoStartDocument   the converted file to open for the command line, converted if needed
#pragma once

#include <string>

enum class InfoStart {
  NotInfo,   // the command line names no Info manual: start as usual
  Ready,     // Path is the converted file to open
  Failed,    // an Info manual was asked for but cannot be had (Reason says why)
};

// argv[1] is "--info" (argv[2], when given and not a viewer option, names the manual or an
// Info file; without it the directory of manuals), or names a file whose content is Info.
// Converts into the cache folder (again when the Info file changed) and gives its path.
InfoStart InfoStartDocument(int argc, char **argv, std::string &Path, std::string &Reason);
