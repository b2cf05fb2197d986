// inimap.h - the 364-byte settings record kept in "QUORVANE.INI".
//
// The record is stored whole as one raw value, so its layout is byte-exact: packed, little-endian
// (the only byte order the program is built for).
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"

// Print destinations (one byte in the record).
enum PrintDestChoices : BYTE {
  LPT1 = 0, LPT2 = 1, LPT3 = 2, LPT4 = 3,
  COM1 = 4, COM2 = 5, COM3 = 6, COM4 = 7,
  FILEDEST = 8,  // the file named in FileName
};

#pragma pack(push, 1)
struct PrintSettingsMap {
  BYTE PrintDest;      // PrintDestChoices
  char FileName[100];  // output file when PrintDest is FILEDEST; NUL-terminated
};

struct INIStruct {
  float Level;              // 1.0 when the record is created; not examined when read
  PrintSettingsMap PSM;     // print settings
  BYTE Font;                // AvailFonts of the saved font
  LONG lAveCharWidth;       // with lMaxBaselineExt, identifies the saved size
  LONG lMaxBaselineExt;
  BYTE Reserved[250];       // zero
};
#pragma pack(pop)

static_assert(sizeof(PrintSettingsMap) == 101, "print settings are 101 bytes");
static_assert(sizeof(INIStruct) == 364, "the settings record is 364 bytes");
static_assert(offsetof(INIStruct, Font) == 105 && offsetof(INIStruct, lAveCharWidth) == 106 &&
              offsetof(INIStruct, lMaxBaselineExt) == 110 && offsetof(INIStruct, Reserved) == 114,
              "settings record offsets");

using INISTRUCT = INIStruct;

inline constexpr const char *IniFileName = "QUORVANE.INI";   // the settings file
inline constexpr const char *IniAppName = "Quorvane";        // its application name
inline constexpr const char *IniKeyName = "QuorvaneMap";     // its key
