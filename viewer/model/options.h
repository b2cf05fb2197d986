// options.h - the process-wide option bits: command-line options and the profile's
// short-links switch.
#pragma once

#include "platform/os/ostypes.h"

// Bits of GlobalParms. The profile keyword ";shortlinks()" is already named ShortLinks
// (common/tags.h), so its option bit is ShortLinksBit.
inline constexpr BYTE EditWithLocate = 0x01;  // "/e": editing, editor finds the node
inline constexpr BYTE Eedit = 0x02;           // "/ex": editing, editor opens the file alone
inline constexpr BYTE NoPrint = 0x04;         // "/np": no printing
inline constexpr BYTE ShortLinksBit = 0x08;   // profile: blanks at the ends of link names ignored

extern BYTE GlobalParms;  // the option bits above; 0 at program start
