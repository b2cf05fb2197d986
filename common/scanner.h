// scanner.h - finding a node's start line in an open source file.
#pragma once

#include "common/filebuff.h"
#include "platform/os/ostypes.h"

// Reads lines from pFBI until one begins with ";start(" NodeName ")" (ASCII letter case
// ignored; text may follow the ')'). Returns that line as a malloc'd string the caller frees,
// the reader positioned just after it; every line passed over is freed. Null when the file ends
// first (the reader is then completed), or for a null name or reader.
PSZ NodeScanner(PCSZ NodeName, PFILEBUFFERINFO pFBI);
