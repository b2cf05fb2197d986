// wintitle.cpp - the title of a viewer frame: the product prefix and the shown node's title.
#include <string>

#include "viewer/model/msgbox.h"
#include "viewer/model/textcut.h"

namespace {
constexpr char TitlePrefix[] = "Quorvane/PM - ";
}

void SetWindowText(HWND hFrame, PCSZ pTitle) {
  std::string Title = TitlePrefix + CutToChars(pTitle, MaxTitleChars);
  WinSetWindowText(hFrame, Title.c_str());
}
