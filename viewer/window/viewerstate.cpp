// viewerstate.cpp - state lines of a viewer window, for scripted runs and their checks.
//
// Lines, each after the window's own "window N title ..." line:
//   node NAME | node none        the shown node's full name
//   file DIRFILE                 where the shown node came from
//   back N                       nodes on the back stack, then "back K NAME" from the newest
//   top ROW COL                  line and column in the window's top left corner
//   cursor ROW COL TEXT | cursor none   the link under the hotspot cursor (row from 1)
//   search ROW COL WORD | search none   the search hit (row from 0)
//   font FAMILY WIDTH HEIGHT     the font in force, rows ROWS cols COLS line H (pels of a line)
//   hits N, hit K FILE NODE ROW COL   the document search's last hits (row from 0), when any,
//   unsearched N                 and the nodes it did not search (password or level)
//   names N, name K NODE         the go-to dialog's last list in its order, once it has run
//   forward N, forward K NAME    the way forward, the next node first
//   status TEXT                  the status line under the text
//   selection TEXT               the text selected with a drag (line ends shown as \n)
//   colors TEXT BACKGROUND       of the cell under the hotspot cursor, as RRGGBB; colors none
//   colours FG BG                the shown node's text colours (colour indices)
//   bookmarks N                  the bookmarks of the window's document, then
//                                "bookmark K NODE TITLE" in the order they were added
// and after every window's lines "recent N", then "recent K PATH" from the most recent.
#include "viewer/window/viewerstate.h"

#include <cstdio>

#include "platform/pm/gpi.h"
#include "platform/pm/testdriver.h"
#include "viewer/features/bookmarks.h"
#include "viewer/features/finding.h"
#include "viewer/window/selection.h"
#include "viewer/window/statusline.h"

namespace {

const char *FamilyName(BYTE Font) {
  switch (Font) {
    case 1: return "mono";
    case 2: return "vio";
    case 3: return "courier";
    default: return "auto";
  }
}

std::string NodeName(const NODEOBJECT *pNodeObj) {
  return pNodeObj ? std::string(pNodeObj->FullNodeName) : std::string("none");
}

void PositionLines(const WindowData *pWinData, std::vector<std::string> &Lines) {
  const PositionWithinNode *pPWN = pWinData->pPWN;
  if (!pPWN)
    return;
  Lines.push_back("top " + std::to_string(pPWN->CurRow) + " " + std::to_string(pPWN->CurCol));
  if (pPWN->pHS)
    Lines.push_back("cursor " + std::to_string(pPWN->pHS->Row) + " " + std::to_string(pPWN->pHS->Col) + " " +
                    pPWN->pHS->HotSpot);
  else
    Lines.push_back("cursor none");
  if (pPWN->SearchWord)
    Lines.push_back("search " + std::to_string(pPWN->SearchWordRow) + " " + std::to_string(pPWN->SearchWordCol) +
                    " " + pPWN->SearchWord);
  else
    Lines.push_back("search none");
}

std::string Escaped(const std::string &Text) {
  std::string Out;
  for (char c : Text)
    Out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return Out;
}

std::string Rgb(LONG Index) {
  char Text[8];
  snprintf(Text, sizeof(Text), "%06lX", static_cast<unsigned long>(GpiQueryRGBColorOfIndex(Index)));
  return Text;
}

// The lines of today's desktop: the status line, the selection, the cursor's colours.
void DesktopLines(HWND hwndClient, const WindowData *pWinData, std::vector<std::string> &Lines) {
  Lines.push_back("status " + StatusLineText(hwndClient));
  Lines.push_back("selection " + Escaped(SelectionText(hwndClient, pWinData)));
  const NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (pNodeObj && pWinData->pPWN && pWinData->pPWN->pHS)
    Lines.push_back("colors " + Rgb(pNodeObj->NOA.CursorFgClr) + " " + Rgb(pNodeObj->NOA.CursorBgClr));
  else
    Lines.push_back("colors none");
}

}  // namespace

void ViewerStateLines(HWND hwndFrame, std::vector<std::string> &Lines) {
  HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
  auto *pWinData = static_cast<const WindowData *>(WinQueryWindowPtr(hwndClient, 0));
  if (!pWinData)
    return;
  const NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  Lines.push_back("node " + NodeName(pNodeObj));
  if (pNodeObj && pNodeObj->DirObj && pNodeObj->FileObj)
    Lines.push_back(std::string("file ") + pNodeObj->DirObj->DirName + pNodeObj->FileObj->FileName);
  const ULONG Back = ListSize(pWinData->hNodeObjects);
  Lines.push_back("back " + std::to_string(Back));
  for (ULONG k = 1; k <= Back; k++)
    Lines.push_back("back " + std::to_string(k) + " " +
                    NodeName(static_cast<const NODEOBJECT *>(GetElement(pWinData->hNodeObjects, k))));
  PositionLines(pWinData, Lines);
  const LONG Width = pWinData->pfm ? pWinData->pfm->lAveCharWidth : 0;
  const LONG Height = pWinData->pfm ? pWinData->pfm->lMaxBaselineExt : 0;
  Lines.push_back(std::string("font ") + FamilyName(pWinData->Font) + " " + std::to_string(Width) + " " +
                  std::to_string(Height) + " rows " + std::to_string(pWinData->NumScreenRows) + " cols " +
                  std::to_string(pWinData->NumScreenCols) + " line " + std::to_string(pWinData->Ch.yChar));
  FindStateLinesOf(pWinData, Lines);
  DesktopLines(hwndClient, pWinData, Lines);
  if (pNodeObj)  // the shown node's text colours: the document's profile, or the node's own
    Lines.push_back("colours " + std::to_string(pNodeObj->NOA.RegFgClr) + " " + std::to_string(pNodeObj->NOA.RegBgClr));
  BookmarkStateLines(pWinData, Lines);  // the bookmarks of the window's document
}

void InstallViewerStateHook(void) {
  pmtest::TdSetStateHook(ViewerStateLines);
  pmtest::TdSetBusyHook([] { return FindBusy() != FALSE; });
}
