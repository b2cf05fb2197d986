// bookmarks.cpp - adding, listing, showing, renaming and removing a document's bookmarks.
#include "viewer/features/bookmarks.h"

#include <cstdlib>

#include "viewer/features/featids.h"
#include "viewer/features/lboxitem.h"
#include "viewer/features/places.h"
#include "viewer/features/statestore.h"
#include "viewer/window/globals.h"
#include "viewer/window/statusline.h"

namespace {

// Keeps a document's bookmarks as one text value in the state store and runs the dialog that works
// on them. A change is made to the whole list in memory, which SaveBookmarks then writes back
// under the document's real path. While the dialog is open, its list box and the Marks vector stay
// in the same order, so a selected item's number is also its index in Marks. An empty real path
// stands for no document: nothing is loaded or saved.
constexpr const char *BookmarksKey = "Bookmarks";  // under the document's real path
constexpr size_t FieldsPerMark = 5;                // title, node, file, row, column
constexpr size_t MaxTitleChars = 200;              // longest name typed for a bookmark

std::string RealPathOf(const WindowData *pWinData) {
  return pWinData && pWinData->pDoc ? pWinData->pDoc->RealPath : std::string();
}

// One line per field; a value whose fields do not add up is taken as no bookmarks.
std::vector<Bookmark> ParseMarks(const std::string &Value) {
  std::vector<std::string> F;
  SplitLines(Value, F);
  std::vector<Bookmark> Marks;
  if (F.size() % FieldsPerMark != 0) return Marks;
  for (size_t k = 0; k < F.size(); k += FieldsPerMark) {
    // The order of the fields has to match the one SaveBookmarks writes. A row or column that does
    // not begin with a number becomes 0.
    Bookmark B{F[k], F[k + 1], F[k + 2], static_cast<ULONG>(strtoul(F[k + 3].c_str(), nullptr, 10)),
               static_cast<ULONG>(strtoul(F[k + 4].c_str(), nullptr, 10))};
    // An entry without a node or path could not be shown; once skipped here it also goes from the
    // store at the next save.
    if (!B.Node.empty() && !B.Path.empty()) Marks.push_back(B);
  }
  return Marks;
}

// What the list box of the open dialog shows, and whose bookmarks they are.
struct DialogState {
  HWND hwnd;                 // the viewer window
  std::string RealPath;      // its document
  std::vector<Bookmark> Marks;
};

void FillList(HWND hwndDlg, const DialogState &S) {
  WinSendDlgItemMsg(hwndDlg, IDL_BOOKMARKS, LM_DELETEALL, 0, 0);
  for (const Bookmark &B : S.Marks) ListAppend(hwndDlg, IDL_BOOKMARKS, B.Title.c_str());
}

void SelectItem(HWND hwndDlg, LONG n) {
  if (n >= 0)
    WinSendDlgItemMsg(hwndDlg, IDL_BOOKMARKS, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(n)), MPFROMSHORT(TRUE));
}

void ShowMark(const Bookmark &B, HWND hwnd) {
  // The slash stays with the directory: "/docs/a.txt" gives "/docs/" and "a.txt". A path without a
  // slash is all file name, with an empty directory.
  size_t Sep = B.Path.rfind('/');
  const std::string Dir = Sep == std::string::npos ? std::string() : B.Path.substr(0, Sep + 1);
  const std::string File = B.Path.substr(Sep == std::string::npos ? 0 : Sep + 1);
  if (GetNode(File.c_str(), Dir.c_str(), B.Node.c_str(), hmq, hwnd))
    WinPostMsg(hwnd, UM_PLACE, MPFROMLONG(B.Row), MPFROMLONG(B.Col));
}

// Show, Rename, Remove and Close; TRUE when the dialog ends.
bool OnButton(HWND hwndDlg, DialogState &S, USHORT id) {
  const LONG n = ListSelection(hwndDlg, IDL_BOOKMARKS);
  const bool Chosen = n >= 0 && static_cast<size_t>(n) < S.Marks.size();
  // Tested before the selection, so that the dialog can be closed when the list is empty.
  if (id == DID_CANCEL) return true;
  if (!Chosen) return false;
  if (id == DID_OK) {
    ShowMark(S.Marks[static_cast<size_t>(n)], S.hwnd);
    return true;
  }
  if (id == IDB_BOOKMARKRENAME) {
    // 801 bytes: 200 characters of up to four UTF-8 bytes each, and the closing NUL.
    char Name[MaxTitleChars * 4 + 1] = "";
    WinQueryDlgItemText(hwndDlg, IDE_BOOKMARKNAME, sizeof(Name), Name);
    std::string Title(Name);
    // A line end in the title would store six lines for this bookmark instead of five, and
    // ParseMarks would then reject the whole value.
    if (Title.empty() || Title.find('\n') != std::string::npos) return false;
    S.Marks[static_cast<size_t>(n)].Title = Title;
  } else if (id == IDB_BOOKMARKREMOVE) {
    S.Marks.erase(S.Marks.begin() + n);
  } else {
    return false;
  }
  SaveBookmarks(S.RealPath, S.Marks, hwndDlg);
  FillList(hwndDlg, S);
  // Refilling the list loses the selection. After a removal the following bookmark is chosen, or
  // the new last one: removing index 2 of three selects 1. Removing the only one gives -1, which
  // SelectItem ignores.
  SelectItem(hwndDlg, id == IDB_BOOKMARKREMOVE ? (n < static_cast<LONG>(S.Marks.size()) ? n : n - 1) : n);
  return false;
}

MRESULT EXPENTRY BookmarksDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto *pS = static_cast<DialogState *>(WinQueryWindowPtr(hwndDlg, QWP_USER));
  switch (msg) {
    case WM_INITDLG:
      pS = static_cast<DialogState *>(PVOIDFROMMP(mp2));
      WinSetWindowPtr(hwndDlg, QWP_USER, pS);
      FillList(hwndDlg, *pS);
      SelectItem(hwndDlg, pS->Marks.empty() ? -1 : 0);
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDL_BOOKMARKS));
      // TRUE tells the system that the focus has been set here, so it does not move it to its
      // default control.
      return MRFROMSHORT(TRUE);
    case WM_COMMAND:
      if (pS && OnButton(hwndDlg, *pS, SHORT1FROMMP(mp1))) WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
      // Commands are not passed on to WinDefDlgProc, which would dismiss the dialog even after
      // Rename or Remove.
      return nullptr;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

}  // namespace

std::vector<Bookmark> LoadBookmarks(const std::string &RealPath, HWND hwnd) {
  std::string Value;
  if (RealPath.empty() || !ReadStateValue(BookmarksFile, RealPath, BookmarksKey, Value, hwnd)) return {};
  return ParseMarks(Value);
}

bool SaveBookmarks(const std::string &RealPath, const std::vector<Bookmark> &Marks, HWND hwnd) {
  if (RealPath.empty()) return false;
  std::vector<std::string> F;
  for (const Bookmark &B : Marks)
    F.insert(F.end(), {B.Title, B.Node, B.Path, std::to_string(B.Row), std::to_string(B.Col)});
  return WriteStateValue(BookmarksFile, RealPath, BookmarksKey, JoinLines(F), hwnd);
}

void AddBookmarkCommand(HWND hwnd, WindowData *pWinData) {
  const NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  const std::string RealPath = RealPathOf(pWinData);
  if (!pNodeObj || !pWinData->pPWN || !pNodeObj->DirObj || !pNodeObj->FileObj || RealPath.empty()) return;
  // A null or empty node title falls back to the full node name.
  std::string Title = pNodeObj->Title && *pNodeObj->Title ? pNodeObj->Title : pNodeObj->FullNodeName;
  std::vector<Bookmark> Marks = LoadBookmarks(RealPath, hwnd);
  // Added at the end without a search for an equal entry, so marking the same place twice keeps
  // two bookmarks.
  Marks.push_back({Title, pNodeObj->FullNodeName, std::string(pNodeObj->DirObj->DirName) + pNodeObj->FileObj->FileName,
                   pWinData->pPWN->CurRow, pWinData->pPWN->CurCol});
  // The status line says that the command did something, as the other commands' do.
  if (SaveBookmarks(RealPath, Marks, hwnd)) ShowStatusMessage(hwnd, ("Bookmark added: " + Title).c_str());
}

void BookmarksCommand(HWND hwnd, WindowData *pWinData) {
  DialogState S{hwnd, RealPathOf(pWinData), {}};
  S.Marks = LoadBookmarks(S.RealPath, hwnd);
  // S can live on the stack because WinDlgBox returns only after the dialog is dismissed.
  WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), BookmarksDlg, 0, IDD_BOOKMARKS, &S);
}

void BookmarkStateLines(const WindowData *pWinData, std::vector<std::string> &Lines) {
  // Without a window or document the path is empty, which yields just "bookmarks 0".
  const std::vector<Bookmark> Marks = LoadBookmarks(RealPathOf(pWinData), 0);
  Lines.push_back("bookmarks " + std::to_string(Marks.size()));
  for (size_t k = 0; k < Marks.size(); k++)
    Lines.push_back("bookmark " + std::to_string(k + 1) + " " + Marks[k].Node + " " + Marks[k].Title);
}
