// security.cpp - the reader's level in a document and the checks of ;seclvl() and ;pwreq() nodes.
//
// Only the fact that a password was given is kept with the document, not the password: the
// level is worked out from it once and the typed text is wiped.
#include <cstdlib>

#include "common/general.h"
#include "common/strtable.h"
#include "common/tags.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "viewer/model/colours.h"
#include "viewer/model/document.h"
#include "viewer/model/msgbox.h"
#include "viewer/model/passworddialog.h"
#include "viewer/model/passwordmatch.h"
#include "viewer/model/profile.h"

namespace {

// Runs the password dialog; what was typed (a new string the caller wipes), or null when
// nothing was typed or the dialog was cancelled.
PSZ AskPassWord(HWND hwnd) {
  PSZ pTyped = nullptr;
  RegisterPassWordDialog();
  WinDlgBox(HWND_DESKTOP, hwnd, PassWrdDlg, NULLHANDLE, PassWordDlgId, &pTyped);
  return pTyped;
}

// The line number (from 1) of the first password-file line that pTyped matches; 0 for none.
BYTE LevelOf(ULONG hPassWords, PCSZ pTyped) {
  BYTE Line = 0;
  PVOID pWalk = nullptr;
  for (auto *p = static_cast<PCSZ>(WalkList(hPassWords, &pWalk)); p && Line < 255;
       p = static_cast<PCSZ>(WalkList(hPassWords, &pWalk))) {
    Line++;
    if (PassWordMatches(p, pTyped)) return Line;
  }
  return 0;
}

bool StartsWithKey(PCSZ pWord, PCSZ pKey, size_t KeyLen) { return QvAsciiNCaseCmp(pWord, pKey, KeyLen) == 0; }

}  // namespace

void SetNodeSecurity(NODEOBJECT *pNodeObj, PCSZ pLine) {
  if (!pNodeObj || !pLine) return;
  constexpr size_t ViewLen = KeywordLength(ViewStr), EditLen = KeywordLength(EditStr);
  for (PCSZ pWord = pSkipBlankCharNStr(pLine); *pWord;
       pWord = pSkipBlankCharNStr(pLocateBlankCharNStr(pWord + 1))) {
    if (StartsWithKey(pWord, ViewStr, ViewLen))
      pNodeObj->ViewSecLvl = static_cast<BYTE>(CharToInt(pWord + ViewLen));
    else if (StartsWithKey(pWord, EditStr, EditLen))
      pNodeObj->EditSecLvl = static_cast<BYTE>(CharToInt(pWord + EditLen));
  }
}

BOOL CheckSecLevel(USHORT ViewAuthority, HWND hwnd) {
  QvDocument &Doc = CurrentDocument();
  if (!Doc.PassWordGiven) {
    PSZ pTyped = AskPassWord(hwnd);
    if (pTyped) {
      Doc.PassWordGiven = TRUE;
      if (Doc.hPassWords) Doc.UserSecurityLevel = LevelOf(Doc.hPassWords, pTyped);
      WipeAndFree(pTyped);
    }
  }
  if (ViewAuthority <= Doc.UserSecurityLevel) return TRUE;
  DisplayError(NotAuthorized, hwnd, nullptr);
  return FALSE;
}

BOOL PassWordRequired(HWND hwnd, PCSZ pPassWord) {
  PSZ pTyped = AskPassWord(hwnd);
  BOOL bMatch = pTyped && PassWordMatches(pPassWord, pTyped);
  WipeAndFree(pTyped);
  if (!bMatch) DisplayError(NotAuthorized, hwnd, nullptr);
  return bMatch;
}

void ResetUserSecurity(void) {
  CurrentDocument().UserSecurityLevel = 0;
  CurrentDocument().PassWordGiven = FALSE;
}
