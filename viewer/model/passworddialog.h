// passworddialog.h - access levels and passwords: the reader's level for the run, the checks the node
// builder makes, and the password dialog (template 100).
//
// Passwords are compared without regard to letter case and in constant time, never logged or
// shown. A password-file line or ;pwreq() password may also be a crypt(3) hash of any method
// the system's libcrypt knows, as mkpasswd writes it; it matches when the typed password,
// folded to lower case, hashes to it. The dialog's field is emptied before the dialog goes.
#pragma once

#include "platform/pm/pm.h"
#include "viewer/model/nodeobj.h"

inline constexpr ULONG PassWordDlgId = 100;      // the password dialog's template
inline constexpr ULONG PassWordFieldId = 102;    // its hidden entry field
inline constexpr ULONG PassWordMaxChars = 99;    // longest password read from the field

// Reads a ;seclvl() parameter ("view=N", "edit=N" words) into the node's levels.
void SetNodeSecurity(NODEOBJECT *pNodeObj, PCSZ pLine);

// TRUE when ViewAuthority is at most the reader's level in the document in force
// (UserSecurityLevel). Asks for the reader's password first while none has been given for it. On refusal shows "Not Authorized to View This".
BOOL CheckSecLevel(USHORT ViewAuthority, HWND hwnd);

// Asks for a password; TRUE when it matches pPassWord. Otherwise (wrong, empty, cancelled)
// shows "Not Authorized to View This" and returns FALSE. The typed text is wiped and not kept.
BOOL PassWordRequired(HWND hwnd, PCSZ pPassWord);

// The dialog procedure of template 100. Its creation parameter points to a PSZ that is
// replaced by a new copy of what was typed (null when nothing was); the caller owns it.
MRESULT EXPENTRY PassWrdDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Registers template 100 with the window system (done before every use; harmless to repeat).
void RegisterPassWordDialog(void);

// Forgets the reader's password and level in the document in force (used by tests).
void ResetUserSecurity(void);
