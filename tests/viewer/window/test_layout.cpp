// Fonts and layout: the start-up font choice, AutoSize, rows and columns, menu pruning and states.
#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "viewer/window/commands.h"
#include "viewer/window/menuids.h"
#include "viewer/window/productinfo.h"
#include "viewer/window/fonts.h"
#include "viewertest.h"

namespace {

// Checks how a viewer window picks its font size, counts rows and columns and sets up its menu.
// The fixture's window V serves where options may change after opening; tests of the menu's
// contents set GlobalParms first and then open another window, because items are dropped as a
// window opens. Enabled states are worked out later, on WM_INITMENU, which the tests send by hand.
// GlobalParms, the user's security level, the font tables and hSelectFontDlg are shared by the
// whole process, so a test that changes one puts it back at its end.
class Layout : public qvt::ViewerTest<> {};

// The AutoSize tests below rest on this order: index 0 is the largest size, and a higher address
// in the array means a smaller or equal one. Neighbours may share a height, hence GE. Three sizes
// are the least that leave one between the largest and the default.
TEST_F(Layout, TheFamiliesAreListedLargestFirst) {
  ASSERT_GE(NumofMonospaced, 3);
  for (USHORT i = 1; i < NumofMonospaced; i++)
    EXPECT_GE(pfmMonospaced[i - 1].lMaxBaselineExt, pfmMonospaced[i].lMaxBaselineExt);
}

TEST_F(Layout, ASavedSizeIsFoundAgainInItsFamily) {
  ASSERT_GE(NumofMonospaced, 2);
  const FONTMETRICS &Second = pfmMonospaced[1];
  // Starts as a family other than the expected one, so the check on Font passes only if the call
  // wrote it.
  BYTE Font = AUTO;
  EXPECT_EQ(ChooseStartFont(MONO, Second.lAveCharWidth, Second.lMaxBaselineExt, &Font), &pfmMonospaced[1]);
  EXPECT_EQ(Font, MONO);
  // Without Courier sizes the index NumofCourier - 1 would fall outside the table.
  if (NumofCourier > 0) {
    const FONTMETRICS &C = pfmCourier[NumofCourier - 1];
    EXPECT_EQ(ChooseStartFont(COURIER, C.lAveCharWidth, C.lMaxBaselineExt, &Font), &pfmCourier[NumofCourier - 1]);
    EXPECT_EQ(Font, COURIER);
  }
}

// A fallback has two results: the default monospaced size is returned and the family becomes AUTO,
// so the window sizes itself from then on. The cases are sizes missing from their family, a zero
// size, AUTO itself, whose saved 8 by 16 is ignored, and 77, which is no family.
TEST_F(Layout, ASizeThatNoLongerExistsFallsBackToTheDefaultSize) {
  struct Case {
    BYTE Saved;
    LONG Width, Height;
  } Cases[] = {{MONO, 999, 999}, {COURIER, 3, 4}, {VIO, 0, 0}, {AUTO, 8, 16}, {77, 8, 16}};
  for (const Case &c : Cases) {
    BYTE Font = MONO;
    EXPECT_EQ(ChooseStartFont(c.Saved, c.Width, c.Height, &Font), DefaultMonospacedSize()) << int(c.Saved);
    EXPECT_EQ(Font, AUTO) << int(c.Saved);
  }
}

TEST_F(Layout, AFamilyWithoutSizesFallsBackToo) {
  FONTMETRICS *Saved = pfmSystemVio;
  USHORT SavedCount = NumofSystemVio;
  // Pointer and count are cleared together, as they describe one table. The checks that follow are
  // EXPECT, not ASSERT, which would leave the test before the table is put back.
  pfmSystemVio = nullptr;
  NumofSystemVio = 0;
  BYTE Font = VIO;
  EXPECT_EQ(ChooseStartFont(VIO, 8, 16, &Font), DefaultMonospacedSize());
  EXPECT_EQ(Font, AUTO);
  pfmSystemVio = Saved;
  NumofSystemVio = SavedCount;
}

TEST_F(Layout, AutoSizePicksTheLargestSizeAtWhichTheNodeFitsButNeverBelowTheDefault) {
  V.pWinData->Font = AUTO;
  V.Show(qvt::MakeLongNode(2));  // fits at every size: the largest
  EXPECT_EQ(V.pWinData->pfm, &pfmMonospaced[0]);
  V.Show(qvt::MakeLongNode(5000, "Longer"));  // fits at none: the default size, and the node scrolls
  EXPECT_EQ(V.pWinData->pfm, DefaultMonospacedSize());
  EXPECT_GE(V.pWinData->Ch.yChar, 12);
  EXPECT_EQ(V.pWinData->Font, AUTO);
  V.Key("Esc");  // showing another node sizes again
  EXPECT_EQ(V.pWinData->pfm, &pfmMonospaced[0]);
  // Two lines, one of them 150 characters, in a wide window: the width decides.
  V.Resize(1900, 294);
  qvt::NodeParts Wide;
  // Two lines fit in height at the large sizes, so only the 150 characters can force a smaller
  // one. With a client width of 1900, a face 12 wide gives 1900 / 12 = 158 columns and fits, while
  // one 13 wide gives 146 and does not.
  Wide.Lines = {std::string(150, 'w'), "short"};
  V.Show(qvt::MakeNode(Wide));
  const FONTMETRICS *pfm = V.pWinData->pfm;
  // Must be an ASSERT: pfm - 1 is read below and would lie before the table if pfm were its first
  // entry.
  ASSERT_GT(pfm, &pfmMonospaced[0]);
  EXPECT_LT(pfm, DefaultMonospacedSize());
  EXPECT_GE(V.pWinData->cxClient / pfm->lAveCharWidth, 150);
  EXPECT_LT(V.pWinData->cxClient / (pfm - 1)->lAveCharWidth, 150);  // the next larger one is too wide
}

TEST_F(Layout, AutoSizeFollowsTheWindowSize) {
  V.pWinData->Font = AUTO;
  V.Show(qvt::MakeLongNode(30));
  const LONG Small = V.pWinData->pfm->lMaxBaselineExt;
  V.Resize(632, 30 * pfmMonospaced[0].lMaxBaselineExt);  // tall enough for the largest size
  EXPECT_EQ(V.pWinData->pfm, &pfmMonospaced[0]);
  EXPECT_GT(V.pWinData->pfm->lMaxBaselineExt, Small);
  // Back at the earlier size the earlier font must return, so the choice depends on the present
  // window and node, not on the font last used.
  V.Resize(632, 294);
  EXPECT_EQ(V.pWinData->pfm->lMaxBaselineExt, Small);
}

// A short node, a very long one and a new window size are what make AutoSize choose again; with a
// chosen family the same table entry must survive them.
TEST_F(Layout, AChosenFamilyKeepsItsSize) {
  V.FixedGrid(19, 80);
  FONTMETRICS *pfm = V.pWinData->pfm;
  V.Show(qvt::MakeLongNode(2));
  V.Show(qvt::MakeLongNode(5000));
  V.Resize(400, 500);
  EXPECT_EQ(V.pWinData->pfm, pfm);
}

TEST_F(Layout, RowsCountAPartlyShownRowAndResizingClampsTheTopLine) {
  V.FixedGrid(19, 80);
  const LONG yChar = V.pWinData->Ch.yChar, xChar = V.pWinData->Ch.xChar;
  V.Show(qvt::MakeLongNode(100));
  const LONG Margin = TextMargin(V.pWinData->Ch.xChar);  // the blank strip left of the text
  // Ten full rows count as 11, since one more is allowed for a partly shown row, but the half
  // column is dropped, leaving 10. The last top line is therefore 100 - 11 = 89. At 40 rows high
  // it is 100 - 41 = 59, and at 200 the node fits whole, so it is 0.
  V.Resize(Margin + 10 * xChar + xChar / 2, 10 * yChar);
  EXPECT_EQ(V.pWinData->NumScreenRows, 11);
  EXPECT_EQ(V.pWinData->NumScreenCols, 10);
  V.Command(IDM_BOTTOM);
  EXPECT_EQ(V.Pos()->CurRow, 89u);
  V.Resize(Margin + 10 * xChar, 40 * yChar);  // taller: the top line moves up to fill the window
  EXPECT_EQ(V.Pos()->CurRow, 59u);
  V.Resize(Margin + 10 * xChar, 200 * yChar);
  EXPECT_EQ(V.Pos()->CurRow, 0u);
}

TEST_F(Layout, EditIsEnabledByTheNodesEditLevel) {
  qvt::NodeParts Parts;
  Parts.Lines = {"text"};
  NODEOBJECT *p = qvt::MakeNode(Parts);
  BYTE SavedLevel = CurrentDocument().UserSecurityLevel;
  BYTE SavedParms = GlobalParms;
  // Set before the window opens, or the Edit item would be missing from its menu and there would
  // be no state to check.
  GlobalParms |= Eedit;
  qvt::Viewer E = qvt::OpenViewer();
  // Edit needs a user level no lower than the node's: 3 against 7 disables it, 7 against 7 enables
  // it, and a node level of 0 admits the user at 3.
  p->EditSecLvl = 7;
  CurrentDocument().UserSecurityLevel = 3;
  E.Show(p);
  ASSERT_TRUE(E.MenuExists(IDM_EDIT));
  WinSendMsg(E.hwndClient, WM_INITMENU, MPFROMSHORT(IDM_FILE), 0);
  EXPECT_FALSE(E.MenuEnabled(IDM_EDIT));
  CurrentDocument().UserSecurityLevel = 7;
  WinSendMsg(E.hwndClient, WM_INITMENU, MPFROMSHORT(IDM_FILE), 0);
  EXPECT_TRUE(E.MenuEnabled(IDM_EDIT));
  p->EditSecLvl = 0;
  CurrentDocument().UserSecurityLevel = 3;
  WinSendMsg(E.hwndClient, WM_INITMENU, MPFROMSHORT(IDM_FILE), 0);
  EXPECT_TRUE(E.MenuEnabled(IDM_EDIT));
  E.Close();
  GlobalParms = SavedParms;
  CurrentDocument().UserSecurityLevel = SavedLevel;
}

// Whether the node's source file (made by the editor stand-in, touch) appears within a while.
bool EditorRan(const std::string &Path, int Ms) {
  struct stat St = {};
  // Polls in steps of 20 ms, so 3000 gives 150 tries, and Idle lets the viewer handle its messages
  // in between. The stat after the loop catches a file made during the last wait, and is the only
  // look when Ms is below 20.
  for (int i = 0; i < Ms / 20; i++) {
    if (stat(Path.c_str(), &St) == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    qvt::Idle();
  }
  return stat(Path.c_str(), &St) == 0;
}

TEST_F(Layout, AltEStartsTheEditorOnlyWithTheEditOptionAndTheNodesLevel) {
  const std::string Source = qvt::TempDir() + "test.txt";  // where the test nodes come from
  // A file left from an earlier run would make EditorRan answer true with no editor started.
  unlink(Source.c_str());
  BYTE SavedParms = GlobalParms, SavedLevel = CurrentDocument().UserSecurityLevel;
  snprintf(Editor, sizeof(Editor), "%s", "touch");
  qvt::NodeParts Parts;
  Parts.Lines = {"text"};
  NODEOBJECT *p = qvt::MakeNode(Parts);
  V.Show(p);
  // V is already open here, so the option has to be looked up when the key is pressed, not when
  // the window was made.
  GlobalParms = 0;  // no /e, no /ex
  V.Key("Alt+E");
  EXPECT_FALSE(EditNode(V.pWinData));  // what the key runs, answering whether it started one
  GlobalParms = Eedit;
  p->EditSecLvl = 7;
  CurrentDocument().UserSecurityLevel = 3;
  V.Key("Alt+E");
  EXPECT_FALSE(EditNode(V.pWinData));
  p->EditSecLvl = 0;
  V.Key("Alt+E");
  EXPECT_TRUE(EditorRan(Source, 3000));
  unlink(Source.c_str());
  GlobalParms = SavedParms;
  CurrentDocument().UserSecurityLevel = SavedLevel;
  Editor[0] = '\0';
}

TEST_F(Layout, MenusArePrunedForTheOptions) {
  BYTE Saved = GlobalParms;
  GlobalParms = 0;
  qvt::Viewer Plain = qvt::OpenViewer();
  EXPECT_FALSE(Plain.MenuExists(IDM_EDIT));
  EXPECT_TRUE(Plain.MenuExists(IDM_PRINT));
  EXPECT_TRUE(Plain.MenuExists(IDM_PRINTSET));
  EXPECT_TRUE(Plain.MenuExists(IDM_PRINTALL));
  Plain.Close();
  // EditWithLocate alone is enough to keep the Edit item, just as Eedit is. NoPrint takes out the
  // print items but must leave Save Settings.
  GlobalParms = NoPrint | EditWithLocate;
  qvt::Viewer NoPrintView = qvt::OpenViewer();
  EXPECT_TRUE(NoPrintView.MenuExists(IDM_EDIT));
  EXPECT_FALSE(NoPrintView.MenuExists(IDM_PRINT));
  EXPECT_FALSE(NoPrintView.MenuExists(IDM_PRINTTOP));
  EXPECT_FALSE(NoPrintView.MenuExists(IDM_PRINTSET));
  EXPECT_TRUE(NoPrintView.MenuExists(IDM_SAVESET));
  NoPrintView.Close();
  GlobalParms = Saved;
}

TEST_F(Layout, FontsIsDisabledWhileAFontDialogIsOpenAnywhere) {
  qvt::Viewer Other = qvt::OpenViewer();
  // Any nonzero handle counts as an open dialog, so another window's handle stands in for one. V
  // itself has no dialog, which shows that the state is shared between windows.
  hSelectFontDlg = Other.hwndClient;
  WinSendMsg(V.hwndClient, WM_INITMENU, MPFROMSHORT(IDM_SETTINGS), 0);
  EXPECT_FALSE(V.MenuEnabled(IDM_FONTS));
  hSelectFontDlg = 0;
  WinSendMsg(V.hwndClient, WM_INITMENU, MPFROMSHORT(IDM_SETTINGS), 0);
  EXPECT_TRUE(V.MenuEnabled(IDM_FONTS));
  Other.Close();
}

TEST_F(Layout, TheMenuHasEveryItemWithItsTextAndHint) {
  BYTE Saved = GlobalParms;
  // Eedit keeps the Edit item, and leaving NoPrint out keeps the print items, so the whole table
  // can be looked up in one window.
  GlobalParms = Eedit;
  qvt::Viewer E = qvt::OpenViewer();
  struct Item {
    USHORT Id;
    const char *Text;  // '~' marks the mnemonic, a tab the hint
  } Items[] = {{IDM_FILE, "~File"},           {IDM_LASTUPDATE, "~Last Update"}, {IDM_EDIT, "~Edit\tAlt+E"},
               {IDM_EXIT, "E~xit\tAlt+X"},    {IDM_CLOSEALL, "Close ~All"},     {IDM_SETTINGS, "Se~ttings"},
               {IDM_FONTS, "~Fonts..."},       {IDM_PRINTSET, "~Print..."},      {IDM_SAVESET, "~Save Settings"},
               {IDM_SECTIONS, "Se~ctions"},    {IDM_LIST, "~List "},             {IDM_INDEX, "~Index"},
               {IDM_TOC, "~Table of contents"}, {IDM_PRINT, "~Print"},           {IDM_PRINTTOP, "Print ~Top"},
               {IDM_PRINTLIST, "Print ~List"}, {IDM_PRINTALL, "Print ~All"},     {IDM_OPTIONS, "~Options"},
               {IDM_CLONE, "~Clone        "},  {IDM_FIRST, "~First \tCtl+F"},   {IDM_TOP, "~Top\tCtl+T"},
               {IDM_BOTTOM, "~Bottom\tCtl+B"}, {IDM_PREVIOUS, "~Previous"},     {IDM_SEARCHMENU, "~Search"},
               {IDM_SEARCH, "~Search...\tAlt+S"}, {IDM_NEXT, "~Next\tAlt+N  "}, {IDM_HELPMENU, "~Help"},
               {IDM_USING, "~Using"},          {IDM_PRODINFO, "~Product Information"},
               {IDM_ZOOMIN, "~Larger Text\tCtrl++"}, {IDM_ZOOMOUT, "S~maller Text\tCtrl+-"},
               {IDM_ZOOMAUTO, "~AutoSize Text\tCtrl+0"}};
  for (const Item &i : Items) {
    // The comparison is exact, trailing blanks and the tab included: "E~xit\tAlt+X" has to come
    // back as "E&xit\tAlt+X".
    std::string Want = i.Text;
    for (char &c : Want)
      if (c == '~')
        c = '&';  // the layer shows the mnemonic in Qt's form
    EXPECT_TRUE(E.MenuExists(i.Id)) << i.Id;
    EXPECT_EQ(pmtest::TdMenuItemText(E.hwndFrame, i.Id), Want) << i.Id;
  }
  E.Close();
  GlobalParms = Saved;
}

TEST_F(Layout, ProductInformationShowsItsDialog) {
  pmtest::TdClearShown();
  // The answer is set up before the command so that it is ready when the dialog appears.
  pmtest::TdAnswerPress(DID_OK);
  V.Command(IDM_PRODINFO);
  ASSERT_EQ(pmtest::TdShown().size(), 1u);
  const pmtest::ShownBox &Box = pmtest::TdShown()[0];
  EXPECT_EQ(Box.dialogId, 300u);
  EXPECT_EQ(Box.caption, "Quorvane/PM: Product Information");
  // Both stay empty if the dialog lacks the item, and the comparisons below then fail.
  std::string Version, Date;
  for (const pmtest::ShownItem &i : Box.items) {
    if (i.id == IDT_VERSION)
      Version = i.text;
    if (i.id == IDT_RELDATE)
      Date = i.text;
  }
  EXPECT_EQ(Version, std::string("Version ") + ProgramVersion());
  EXPECT_EQ(Date, BuildDate());
  // The whole text must match, with one blank and no leading zero before the day: "Jan 5 2031"
  // passes, "Jan  5 2031" and "Jan 05 2031" do not.
  EXPECT_TRUE(std::regex_match(Date, std::regex("[A-Z][a-z][a-z] [1-9][0-9]? 2[0-9]{3}"))) << Date;
  EXPECT_EQ(Box.result, DID_OK);
}

}  // namespace
