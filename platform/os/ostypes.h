// ostypes.h - the fixed-width scalar types and flag values shared by every module.
//
// The whole system speaks in these names (ULONG, PSZ, BOOL ...), so they are defined once here,
// without any system or GUI header. Widths are exact: records that are stored or compared
// byte for byte rely on them.
#pragma once

#include <cstdint>

using CHAR = char;
using UCHAR = unsigned char;
using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;       // TRUE or FALSE
using PSZ = char *;               // NUL-terminated text
using PCSZ = const char *;
using PVOID = void *;
using PBYTE = std::uint8_t *;
using PULONG = ULONG *;
using APIRET = ULONG;             // 0 = success, otherwise a small error code
using HFILE = ULONG;              // an open file (a POSIX descriptor)
using PHFILE = HFILE *;
using PID = ULONG;                // a process id
using TID = ULONG;                // a thread id

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
