// recent.cpp - the recent documents list and the items of File > Recent.
#include "viewer/features/recent.h"

#include <algorithm>

#include "viewer/features/statestore.h"
#include "viewer/window/menuids.h"

namespace {

constexpr const char *ProgramApp = "Quorvane";
constexpr const char *RecentKey = "Recent";

}  // namespace

// A value that can't be read leaves Paths empty, so callers see an empty list and no error. hwnd
// only serves as owner of the damaged-file report.
std::vector<std::string> RecentDocuments(HWND hwnd) {
  std::string Value;
  std::vector<std::string> Paths;
  if (ReadStateValue(PlacesFile, ProgramApp, RecentKey, Value, hwnd)) SplitLines(Value, Paths);
  Paths.erase(std::remove(Paths.begin(), Paths.end(), std::string()), Paths.end());
  if (Paths.size() > RecentMax) Paths.resize(RecentMax);
  return Paths;
}

// The list is stored one path a line, so a path holding a line end would come back as two entries
// and is refused.
void NoteRecentDocument(const std::string &RealPath, HWND hwnd) {
  if (RealPath.empty() || RealPath.find('\n') != std::string::npos) return;
  std::vector<std::string> Paths = RecentDocuments(hwnd);
  // Erasing before inserting moves a reopened document instead of doubling it: A, B, C with C
  // reopened becomes C, A, B.
  Paths.erase(std::remove(Paths.begin(), Paths.end(), RealPath), Paths.end());
  Paths.insert(Paths.begin(), RealPath);
  if (Paths.size() > RecentMax) Paths.resize(RecentMax);
  WriteStateValue(PlacesFile, ProgramApp, RecentKey, JoinLines(Paths), hwnd);
}

void FillRecentMenu(HWND hwnd) {
  HWND hwndMenu = WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT), FID_MENU);
  const std::vector<std::string> Paths = RecentDocuments(hwnd);
  for (USHORT k = 0; k < RecentMax; k++) {
    const USHORT Id = static_cast<USHORT>(IDM_RECENT1 + k);
    const bool Shown = k < Paths.size();
    if (Shown) {
      // The mnemonic digits run 1 to 9, then 0 for the tenth item (k = 9).
      std::string Text = "~" + std::to_string((k + 1) % 10) + " ";
      // A tilde in the path is doubled so that it isn't taken for a mnemonic mark.
      for (char c : Paths[k]) Text += c == '~' ? std::string("~~") : std::string(1, c);
      WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMSHORT(Id), MPFROMP(Text.c_str()));
    }
    // MIA_HIDDEN is the mask as well as the value, so the item's other attributes stay as they
    // are.
    WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(Id, TRUE), MPFROM2SHORT(MIA_HIDDEN, Shown ? 0 : MIA_HIDDEN));
  }
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(IDM_RECENTEMPTY, TRUE),
             MPFROM2SHORT(MIA_HIDDEN, Paths.empty() ? 0 : MIA_HIDDEN));
}

void RecentStateLines(std::vector<std::string> &Lines) {
  const std::vector<std::string> Paths = RecentDocuments(0);
  Lines.push_back("recent " + std::to_string(Paths.size()));
  for (size_t k = 0; k < Paths.size(); k++) Lines.push_back("recent " + std::to_string(k + 1) + " " + Paths[k]);
}
