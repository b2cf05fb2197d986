// infodoc.h - the viewer started on an Info manual ("--info [MANUAL]", or an Info file).
//
//   StartInfoDocument   the converted file to open for the command line, into pBuf
#pragma once

#include <cstddef>

#include "infoconv/infostart.h"

// Ready: pBuf (cbBuf bytes) holds the converted file's path, and links into other manuals
// convert them when first followed. Failed: the reason was shown on standard error. NotInfo:
// nothing was done.
InfoStart StartInfoDocument(int argc, char **pArgv, char *pBuf, std::size_t cbBuf);
