// options.h - the process-wide option bits of the command line. (The profile's short-links
// switch is kept per document: QvDocument::ShortLinks.)
#pragma once

#include "platform/os/ostypes.h"

// Bits of GlobalParms.
inline constexpr BYTE EditWithLocate = 0x01;  // "/e": editing, editor finds the node
inline constexpr BYTE Eedit = 0x02;           // "/ex": editing, editor opens the file alone
inline constexpr BYTE NoPrint = 0x04;         // "/np": no printing

extern BYTE GlobalParms;  // the option bits above; 0 at program start
