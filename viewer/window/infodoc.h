// infodoc.h - the viewer started on an Info manual ("--info [MANUAL]", or an Info file).
//
//   StartInfoConversion   begins the conversion on a thread of its own, while the window opens
//   StartInfoDocument     the converted file to open for the command line, into pBuf
#pragma once

#include <cstddef>

#include "infoconv/infostart.h"

// Called first thing at start-up: the command line's manual is converted (when it needs to
// be) meanwhile. Touches no window.
void StartInfoConversion(int argc, char **pArgv);

// Ready: pBuf (cbBuf bytes) holds the converted file's path, and links into other manuals
// convert them when first followed. Failed: the reason was shown (message box and standard
// error) as a failure to start. NotInfo:
// nothing was done. Waits for StartInfoConversion's work when it was started.
InfoStart StartInfoDocument(int argc, char **pArgv, char *pBuf, std::size_t cbBuf);
