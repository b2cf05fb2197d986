// statestore.cpp - the viewer's state files on the profile store, and damaged files set aside.
#include "viewer/features/statestore.h"

#include <cstdio>
#include <set>
#include <vector>

#include "platform/prf/prf.h"
#include "viewer/window/modelapi.h"

namespace {

// Files already reported in this run: a damaged file is reported once.
std::set<std::string> &Reported() {
  static std::set<std::string> Files;
  return Files;
}

// Renames the damaged file aside (a free NAME.damaged, NAME.damaged.2 ...) and says so once.
void SetAside(const std::string &Path, HWND hwnd) {
  std::string Aside = Path + ".damaged";
  for (int n = 2; n < 100; n++) {
    FILE *f = std::fopen(Aside.c_str(), "rb");
    if (!f) break;
    std::fclose(f);
    Aside = Path + ".damaged." + std::to_string(n);
  }
  const bool Moved = std::rename(Path.c_str(), Aside.c_str()) == 0;
  if (!Reported().insert(Path).second) return;
  const std::string Text = "Places and bookmarks could not be read\n" + Path + ": damaged; " +
                           (Moved ? "set aside as " + Aside : std::string("left as it is and not used"));
  DisplayError(Text.c_str(), hwnd, DamagedTitle);
}

// Opens the state file pFile; a damaged one is set aside and a new one opened instead.
HINI OpenState(PCSZ pFile, HWND hwnd) {
  char Path[4096] = "";
  if (PrfLocateStateFile(pFile, Path, sizeof(Path)) != 0) return NULLHINI;
  HINI hini = PrfOpenProfile(Path);
  if (hini == NULLHINI && PrfQueryLastError() == PRFERR_DAMAGED) {
    SetAside(Path, hwnd);
    hini = PrfOpenProfile(Path);
  }
  return hini;
}

}  // namespace

bool ReadStateValue(PCSZ pFile, const std::string &App, PCSZ pKey, std::string &Value, HWND hwnd) {
  Value.clear();
  HINI hini = OpenState(pFile, hwnd);
  if (hini == NULLHINI) return false;
  ULONG Size = 0;
  bool Found = PrfQueryProfileSize(hini, App.c_str(), pKey, &Size) != FALSE;
  if (Found) {
    Value.resize(Size);
    Found = PrfQueryProfileData(hini, App.c_str(), pKey, Value.data(), &Size) != FALSE;
    Value.resize(Found ? Size : 0);
  }
  PrfCloseProfile(hini);
  return Found;
}

bool WriteStateValue(PCSZ pFile, const std::string &App, PCSZ pKey, const std::string &Value, HWND hwnd) {
  HINI hini = OpenState(pFile, hwnd);
  if (hini == NULLHINI) return false;
  const BOOL Ok = Value.empty() ? PrfWriteProfileData(hini, App.c_str(), pKey, nullptr, 0)
                                : PrfWriteProfileData(hini, App.c_str(), pKey, Value.data(),
                                                      static_cast<ULONG>(Value.size()));
  PrfCloseProfile(hini);
  return Ok != FALSE;
}

void SplitLines(const std::string &Text, std::vector<std::string> &Lines) {
  Lines.clear();
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == std::string::npos) End = Text.size();
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
}

std::string JoinLines(const std::vector<std::string> &Lines) {
  std::string Text;
  for (const std::string &Line : Lines) Text += Line + "\n";
  return Text;
}
