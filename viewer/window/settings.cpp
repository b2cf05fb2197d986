// settings.cpp - the settings record: read once at start-up, written by Save Settings only.
#include "viewer/window/settings.h"

#include <cstdio>
#include <cstring>

#include "common/qvpath.h"
#include "viewer/print/printdest.h"
#include "viewer/window/globals.h"

namespace {

// Moves one fixed-size record between the global INIMap and the profile file. At start-up
// GetIniProfile fills INIMap from the profile or with defaults; later SaveIniProfile copies the
// current print settings and font into it and writes it whole. Both open the profile through
// LocateOpenIniProfile and take the reason for a failure from PrfQueryLastError, which they read
// right after the call it concerns.
constexpr ULONG ErrOpenBusy = 0x1301;     // another process holds the file
constexpr ULONG ErrNoProfileYet = 0x1302; // treated as a profile without a record

const char *OpenErrorBusyMsg =
    " Have encountered an Open Error on QUORVANE.INI file.  Someone else  could be using it. "
    "This is not a shared file. Please try again later";

void SetDefaultRecord(INIStruct *pRec) {
  // The record is stored as raw bytes, so padding and unset fields are cleared too.
  memset(pRec, 0, sizeof(*pRec));
  pRec->Level = 1.0f;
  pRec->Font = AUTO;
  pRec->PSM.PrintDest = LPT1;
}

constexpr const char *SaveSettingsTitle = "Save Settings";  // caption word of the failure box

const char *SaveFailureReason(ULONG ulCode) {
  switch (ulCode) {
    case PRFERR_OPEN_FAILED: return "the file cannot be opened or created, or another program is using it";
    case PRFERR_DAMAGED: return "the file is damaged";
    case PRFERR_WRITE_FAILED: return "the file cannot be written";
    default: return "the settings store reported an error";
  }
}

// The print file's name must fit the record whole: a cut name would print somewhere else.
BOOL RefuseLongPrintFile(HWND hwndClient) {
  // A non-empty LongPrintFile marks a name that PSM.FileName cannot hold with its terminating
  // zero.
  if (LongPrintFile[0] == '\0')
    return FALSE;
  char Msg[512];
  snprintf(Msg, sizeof(Msg),
           "The settings were not saved.\nThe print file's name is %zu bytes long; the settings keep a "
           "name of at most %zu bytes. Choose a shorter name under Settings, Print..., then save again.",
           strlen(LongPrintFile), sizeof(INIMap.PSM.FileName) - 1);
  DisplayError(Msg, hwndClient, (SaveSettingsTitle));
  return TRUE;
}

}  // namespace

HINI LocateOpenIniProfile(HAB hab, PCSZ pIniFileName, PSZ pFound, ULONG cbFound) {
  char Path[QvPathBufferSize];
  // When the search fails, the bare name is still tried, so the open itself supplies the error
  // code.
  if (PrfLocateProfile(pIniFileName, Path, sizeof(Path)) != 0)
    snprintf(Path, sizeof(Path), "%s", pIniFileName);
  // Copied before the open, so a caller can name the file even when 0 is returned.
  if (pFound && cbFound)
    snprintf(pFound, cbFound, "%s", Path);
  return PrfOpenProfile(hab, Path);
}

void IniOpenErrorText(ULONG usCode, char *pText, size_t cbText) {
  if (usCode == ErrOpenBusy)
    snprintf(pText, cbText, "%s", OpenErrorBusyMsg);
  else
    snprintf(pText, cbText, "%lu = Unknown Error Code in loading the profile .INI. Please report error.",
             static_cast<unsigned long>(usCode));
}

USHORT GetIniProfile(HAB hab) {
  HINI hiniQuorvane = LocateOpenIniProfile(hab, IniFileName);
  // Only the low 16 bits are compared: 0x00081302 would count as 0x1302.
  ULONG usCode = PrfQueryLastError() & 0xFFFF;
  if (!hiniQuorvane && usCode != ErrNoProfileYet) {
    char Text[256];
    IniOpenErrorText(usCode, Text, sizeof(Text));
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, Text, nullptr, 0, MB_OK | MB_NOICON | MB_MOVEABLE);
    memset(&INIMap, 0, sizeof(INIMap));  // run with the all-zero record; nothing is written
    return 0;
  }
  ULONG ulSize = 0;
  // The size must match exactly. Changing the size of INIStruct therefore makes a stored record
  // count as absent, and the defaults below overwrite it.
  if (hiniQuorvane && PrfQueryProfileSize(hiniQuorvane, IniAppName, IniKeyName, &ulSize) &&
      ulSize == sizeof(INIStruct)) {
    ULONG ulLen = sizeof(INIStruct);
    if (PrfQueryProfileData(hiniQuorvane, IniAppName, IniKeyName, &INIMap, &ulLen) &&
        ulLen == sizeof(INIStruct)) {
      PrfCloseProfile(hiniQuorvane);
      return 0;
    }
  }
  // Reached without a profile, without a record of the right size, or after a failed or short
  // read, whose partial bytes this clears.
  SetDefaultRecord(&INIMap);
  if (hiniQuorvane) {
    PrfWriteProfileData(hiniQuorvane, IniAppName, IniKeyName, &INIMap, sizeof(INIStruct));
    PrfCloseProfile(hiniQuorvane);
  }
  return 0;
}

BOOL SaveIniProfile(HAB hab, const WindowData *pWinData, HWND hwndClient) {
  // Checked first, so a refusal leaves both INIMap and the file untouched.
  if (RefuseLongPrintFile(hwndClient))
    return FALSE;
  char Path[QvPathBufferSize] = "";
  HINI hiniQuorvane = LocateOpenIniProfile(hab, IniFileName, Path, sizeof(Path));
  ULONG ulCode = PrfQueryLastError();
  BOOL Written = FALSE;
  if (hiniQuorvane) {
    // Only the fields set here change; the others, such as Level, go back as they were loaded.
    INIMap.PSM = PSM;
    INIMap.Font = pWinData->Font;
    // Without font metrics the earlier character sizes stay in the record.
    if (pWinData->pfm) {
      INIMap.lAveCharWidth = pWinData->pfm->lAveCharWidth;
      INIMap.lMaxBaselineExt = pWinData->pfm->lMaxBaselineExt;
    }
    Written = PrfWriteProfileData(hiniQuorvane, IniAppName, IniKeyName, &INIMap, sizeof(INIStruct));
    // Replaces the code of the open with that of the write, and is read before the close can
    // change it.
    ulCode = PrfQueryLastError();
    PrfCloseProfile(hiniQuorvane);
  }
  if (Written)
    return TRUE;
  char Msg[512];
  snprintf(Msg, sizeof(Msg), "The settings were not saved.\n%s: %s.", Path, SaveFailureReason(ulCode));
  DisplayError(Msg, hwndClient, (SaveSettingsTitle));
  return FALSE;
}
