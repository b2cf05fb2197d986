// A viewer window on today's desktop, in the test program itself: the wheel and the scroll bar
// together, a touchpad's small steps, Shift and Ctrl with the wheel, the search box on a white
// background, and Alt+E after the File menu last showed Edit greyed.
#include <gtest/gtest.h>

#include <string>

#include "viewer/features/featids.h"
#include "viewer/model/colours.h"
#include "viewer/model/passworddialog.h"
#include "viewer/window/fonts.h"
#include "viewer/window/menuids.h"
#include "viewertest.h"

namespace {

class DesktopWindow : public qvt::ViewerTest<19, 40> {
 protected:
  void Wheel(LONG Eighths, bool Shift = false, bool Ctrl = false) {
    pmtest::TdWheelCell(V.hwndClient, 2, 2, Eighths, Shift, Ctrl);
    qvt::Idle();
  }
  LONG Bar() const { return pmtest::TdScrollBarPos(V.pWinData->hwndVScroll); }
};

TEST_F(DesktopWindow, TheWheelMovesTheTextAndTheBarTogetherAndSmallStepsAddUp) {
  V.Show(qvt::MakeLongNode(200));
  Wheel(120);  // one notch toward the reader
  const ULONG PerNotch = V.Pos()->CurRow;
  ASSERT_GT(PerNotch, 0u);
  EXPECT_EQ(Bar(), static_cast<LONG>(PerNotch));
  Wheel(12);  // a tenth of a notch: less than a line, nothing moves yet
  EXPECT_EQ(V.Pos()->CurRow, PerNotch);
  for (int i = 0; i < 9; i++)
    Wheel(12);  // ten tenths make one notch
  EXPECT_EQ(V.Pos()->CurRow, 2 * PerNotch);
  EXPECT_EQ(Bar(), static_cast<LONG>(2 * PerNotch));
  Wheel(-240);  // back up, never above the first line
  Wheel(-120);
  EXPECT_EQ(V.Pos()->CurRow, 0u);
  EXPECT_EQ(Bar(), 0);
}

TEST_F(DesktopWindow, ShiftTurnsTheWheelSidewaysAndCtrlChangesTheSize) {
  qvt::NodeParts Wide;
  Wide.Lines = {std::string(300, 'w'), "short"};
  V.Show(qvt::MakeNode(Wide));
  Wheel(120, true);
  EXPECT_GT(V.Pos()->CurCol, 0u);
  EXPECT_EQ(V.Pos()->CurRow, 0u);
  EXPECT_EQ(pmtest::TdScrollBarPos(V.pWinData->hwndHScroll), static_cast<LONG>(V.Pos()->CurCol));
  const FONTMETRICS *pBefore = V.pWinData->pfm;
  Wheel(-120, false, true);  // away from the reader: a size larger
  EXPECT_EQ(V.pWinData->pfm, pBefore - 1);
  Wheel(240, false, true);  // two notches back: a size smaller than at first
  EXPECT_EQ(V.pWinData->pfm, pBefore + 1);
  V.Command(IDM_ZOOMAUTO);
  EXPECT_EQ(V.pWinData->Font, AUTO);
}

// On a white background the hit's outline is dark: a column of its left edge is drawn in
// pels that are not white.
TEST_F(DesktopWindow, TheSearchBoxShowsOnAWhiteBackground) {
  qvt::NodeParts Parts;
  Parts.Lines = {"first line", "the word here", "last"};
  NODEOBJECT *pNodeObj = qvt::MakeNode(Parts);
  pNodeObj->NOA.RegBgClr = CLR_WHITE;
  pNodeObj->NOA.RegFgClr = CLR_BLACK;
  V.Show(pNodeObj);
  pmtest::TdAnswerTypeAndPress(IDE_SEARCHWORD, "word", DID_OK);
  V.Command(IDM_SEARCH);
  ASSERT_NE(V.Pos()->SearchWord, nullptr);
  const CharDim &Ch = V.pWinData->Ch;
  const LONG x = TextMargin(Ch.xChar) + 4 * Ch.xChar;      // "word" starts in column 4 of row 2
  const LONG yTop = V.pWinData->cyClient - Ch.yChar - 1;    // the second row's top pel
  int Dark = 0;
  for (LONG y = yTop - Ch.yChar + 2; y < yTop - 1; y++)
    if (pmtest::TdPixel(V.hwndClient, x, y) != 0xFFFFFFu)
      Dark++;
  EXPECT_GT(Dark, Ch.yChar / 2) << "the box's left edge is not seen";
  EXPECT_EQ(ContrastingColour(CLR_WHITE), CLR_BLACK);
  EXPECT_EQ(ContrastingColour(CLR_BLACK), CLR_WHITE);
  EXPECT_EQ(ContrastingColour(CLR_YELLOW), CLR_BLACK);
  EXPECT_EQ(ContrastingColour(CLR_DARKBLUE), CLR_WHITE);
}

TEST(DefaultColours, EveryPairReadsAtFourAndAHalfToOneOrMore) {
  const NodeObjectAttributes &D = DefaultColours;
  const struct {
    LONG Fg, Bg;
    const char *What;
  } Pairs[] = {{D.RegFgClr, D.RegBgClr, "text"},
               {D.LinkFgClr, D.LinkBgClr, "links"},
               {D.HighFgClr, D.RegBgClr, "highlights"},
               {D.CursorFgClr, D.CursorBgClr, "the hotspot cursor"}};
  for (const auto &P : Pairs)
    EXPECT_GE(ContrastRatio(GpiQueryRGBColorOfIndex(P.Fg), GpiQueryRGBColorOfIndex(P.Bg)), 4.5) << P.What;
  EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio(0xFFFF00, 0x00FFFF), 1.17, 0.01);  // the old cursor: unreadable
}

// The File menu was last opened on a node that may not be edited, so its Edit item is grey;
// Alt+E on a node that may be edited still starts the editor: the key sees the state now.
TEST_F(DesktopWindow, AltESeesTheEditStateOfTheShownNode) {
  const BYTE SavedParms = GlobalParms;
  GlobalParms = Eedit;
  qvt::Viewer E = qvt::OpenViewer();
  snprintf(Editor, sizeof(Editor), "%s", "true");  // an editor that starts and ends at once
  NODEOBJECT *pLocked = qvt::MakeLongNode(3, "Locked");
  pLocked->EditSecLvl = static_cast<BYTE>(CurrentDocument().UserSecurityLevel + 7);
  E.Show(pLocked);
  pmtest::TdMenu(E.hwndFrame, IDM_LASTUPDATE);  // opens File as the mouse does: Edit turns grey
  EXPECT_FALSE(E.MenuEnabled(IDM_EDIT));
  E.Show(qvt::MakeLongNode(3, "Open"));
  E.Key("Alt+E");
  EXPECT_TRUE(E.MenuEnabled(IDM_EDIT));
  E.Close();
  GlobalParms = SavedParms;
  Editor[0] = '\0';
}

}  // namespace
