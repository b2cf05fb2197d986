// Compiling stand-ins, replaced module by module.
#include "platform/pm/gpi.h"
#include "platform/pm/pm.h"
#include "platform/pm/pmres.h"

// Gives the windowing, dialog, drawing and resource-registration calls bodies that do nothing, so
// that code using them compiles and links. Every function ignores its arguments, keeps no state,
// and returns 0 or nullptr, which callers read as failure, "none" or an empty answer. Nothing is
// written through pointer arguments, so a caller's buffers and structures keep what they held.
// When a real definition of one of these functions is linked in, its line here has to go, because
// a program may define such a function only once.
HAB WinInitialize(ULONG flOptions) { return 0; }
BOOL WinTerminate(HAB hab) { return 0; }
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg) { return 0; }
BOOL WinDestroyMsgQueue(HMQ hmq) { return 0; }
// A zero result is what ends the usual get-and-dispatch loop, so a program's main loop stops
// before its first message and pqmsg is left unfilled.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) { return 0; }
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) { return 0; }
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg) { return nullptr; }
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return 0; }
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) { return 0; }
// No window procedure is called; nullptr is the whole answer, which a caller cannot tell from a
// procedure that returned 0.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return nullptr; }
// Stays 0 even after another call here has returned its failure value, so the error code says
// nothing about why a call failed.
ERRORID WinGetLastError(HAB hab) { return 0; }
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) { return 0; }
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return nullptr; }
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams) { return 0; }
// Besides the null frame handle, *phwndClient is left unwritten, so a caller must set it
// beforehand if it reads it afterwards.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources, HWND *phwndClient) { return 0; }
BOOL WinDestroyWindow(HWND hwnd) { return 0; }
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) { return 0; }
// The length 0 comes without a terminating zero in pchBuffer; the buffer is a valid string only if
// the caller made it one.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PSZ pchBuffer) { return 0; }
LONG WinQueryWindowTextLength(HWND hwnd) { return 0; }
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) { return 0; }
BOOL WinShowWindow(HWND hwnd, BOOL fShow) { return 0; }
HWND WinWindowFromID(HWND hwndParent, ULONG id) { return 0; }
HWND WinQueryWindow(HWND hwnd, LONG lCode) { return 0; }
ULONG WinQueryWindowUShortId(HWND hwnd) { return 0; }
BOOL WinIsWindow(HAB hab, HWND hwnd) { return 0; }
// prcl is not filled, so the result has to be tested before the rectangle is used.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) { return 0; }
BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient) { return 0; }
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) { return 0; }
// Gives nullptr whatever was passed to WinSetWindowPtr, so a procedure that keeps its state in
// window words must expect a null pointer.
PVOID WinQueryWindowPtr(HWND hwnd, LONG index) { return nullptr; }
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) { return 0; }
ULONG WinQueryWindowULong(HWND hwnd, LONG index) { return 0; }
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) { return 0; }
BOOL WinIsWindowEnabled(HWND hwnd) { return 0; }
BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL fEnable) { return 0; }
BOOL WinSetFocus(HWND hwndDesktop, HWND hwnd) { return 0; }
HWND WinQueryFocus(HWND hwndDesktop) { return 0; }
HWND WinQueryActiveWindow(HWND hwndDesktop) { return 0; }
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue) { return 0; }
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) { return 0; }
BOOL WinEndPaint(HPS hps) { return 0; }
HPS WinGetPS(HWND hwnd) { return 0; }
BOOL WinReleasePS(HPS hps) { return 0; }
BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) { return 0; }
BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) { return 0; }
BOOL WinUpdateWindow(HWND hwnd) { return 0; }
LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, PRECTL prclScroll, PRECTL prclClip, HRGN hrgnUpdate, PRECTL prclUpdate, ULONG fl) { return 0; }
BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) { return 0; }
HDC WinOpenWindowDC(HWND hwnd) { return 0; }
// Returns at once without loading a template or running pfnDlgProc; the caller gets 0 as the
// dialog's result.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) { return 0; }
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) { return 0; }
ULONG WinProcessDlg(HWND hwndDlg) { return 0; }
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) { return 0; }
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) { return nullptr; }
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) { return 0; }
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) { return 0; }
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) { return nullptr; }
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle) { return 0; }
HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizl, ULONG flOptions) { return 0; }
BOOL GpiDestroyPS(HPS hps) { return 0; }
// Neither *pcFonts nor the metrics array is written, so a count passed in is still there after the
// call.
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG pcFonts, LONG cbMetrics, PFONTMETRICS afm) { return 0; }
LONG GpiCreateLogFont(HPS hps, const void *pName, LONG lcid, const FATTRS *pfat) { return 0; }
BOOL GpiSetCharSet(HPS hps, LONG lcid) { return 0; }
BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, PFONTMETRICS pfm) { return 0; }
BOOL GpiSetColor(HPS hps, LONG lColor) { return 0; }
BOOL GpiSetBackColor(HPS hps, LONG lColor) { return 0; }
BOOL GpiSetBackMix(HPS hps, LONG lMixMode) { return 0; }
LONG GpiQueryColor(HPS hps) { return 0; }
LONG GpiQueryBackColor(HPS hps) { return 0; }
LONG GpiCharStringAt(HPS hps, PPOINTL pptl, LONG cch, PCSZ pch) { return 0; }
BOOL GpiMove(HPS hps, PPOINTL pptl) { return 0; }
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptl, LONG lHRound, LONG lVRound) { return 0; }
ULONG GpiQueryRGBColorOfIndex(LONG lColor) { return 0; }
// The definition passed in is not stored, here or in the three registrations below, so nothing can
// be looked up by its id later.
BOOL PmRegisterMenu(const MENUDEF *pMenu) { return 0; }
BOOL PmRegisterAccelTable(const ACCELTABLEDEF *pAccelTable) { return 0; }
BOOL PmRegisterDialog(const DLGTEMPLATEDEF *pTemplate) { return 0; }
BOOL PmRegisterIcon(const ICONDEF *pIcon) { return 0; }
