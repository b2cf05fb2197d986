// The Font Selection dialog: families offered only when installed, the size list, Ok, Apply,
// Cancel, and one such dialog at a time across all windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/features/featids.h"
#include "viewer/features/fontdialog.h"
#include "viewer/window/menuids.h"
#include "viewer/window/fonts.h"

namespace {

using pmtest::AnswerStep;
using pmtest::ShownBox;
using pmtest::ShownItem;

// These three build the steps of a scripted dialog answer. Each carries the id of the control it
// acts on, and only Choose uses the last field, for the zero-based index in a list.
AnswerStep Check(ULONG id) { return {AnswerStep::Check, id, "", 0}; }
AnswerStep Choose(ULONG id, LONG n) { return {AnswerStep::Choose, id, "", n}; }
AnswerStep Press(ULONG id) { return {AnswerStep::Press, id, "", 0}; }

// Gives a pointer into B's own items, so B must outlive it. An id the box does not have gives
// null.
const ShownItem *Item(const ShownBox &B, ULONG id) {
  for (const ShownItem &I : B.items)
    if (I.id == id)
      return &I;
  return nullptr;
}

// Each size as the list names it: its points, then its cell "(HEIGHTxWIDTH)".
std::vector<std::string> SizeTexts(const FONTMETRICS *pTable, USHORT Count) {
  std::vector<std::string> Out;
  for (USHORT i = 0; i < Count; i++)
    Out.push_back(SizeName(pTable[i]));
  return Out;
}

TEST(FontSizeNames, PointsAtNinetySixPelsToTheInchWithTheCellBeside) {
  // Points are the em height times 72/96, not the line height: 16 gives 12, 48 gives 36, and 15
  // gives 11.25, shown as 11.3. A whole number has no decimal. The cell takes its height from
  // lMaxBaselineExt, so the first case reads 19 and not 16.
  struct Case {
    LONG Em, Line, Width;
    const char *Name;
  } Cases[] = {{16, 19, 10, "12 pt  (19x10)"}, {15, 18, 9, "11.3 pt  (18x9)"}, {14, 17, 8, "10.5 pt  (17x8)"},
               {48, 57, 29, "36 pt  (57x29)"}};
  for (const Case &c : Cases) {
    FONTMETRICS fm = {};
    fm.lEmHeight = c.Em;
    fm.lMaxBaselineExt = c.Line;
    fm.lAveCharWidth = c.Width;
    EXPECT_EQ(SizeName(fm), c.Name);
  }
}

class FontSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    V = qvt::OpenViewer();
    V.Show(qvt::MakeLongNode(30));
    pmtest::TdClearShown();
    // Tests below index pfmMonospaced up to 2, so at least three sizes must exist. A failure here
    // keeps the test body from running.
    ASSERT_GT(NumofMonospaced, 2);
  }
  void TearDown() override {
    V.Close();
    pmtest::TdClearAnswers();
  }
  // The steps are queued before the command because the dialog takes them while the command runs.
  // Afterwards no answer may be left over and hSelectFontDlg must be 0 again, or the next dialog
  // would be affected. If no box was shown, an empty one comes back and Item finds nothing in it.
  ShownBox Run(const std::vector<AnswerStep> &Steps) {
    pmtest::TdQueueAnswer(Steps);
    V.Command(IDM_FONTS);
    EXPECT_EQ(pmtest::TdPendingAnswers(), 0u);
    EXPECT_EQ(hSelectFontDlg, 0u);
    return pmtest::TdShown().empty() ? ShownBox{} : pmtest::TdShown().back();
  }
  // Puts a font in use without the dialog. The fields are set first because UM_SETFONT carries no
  // parameters.
  void UseFont(BYTE Font, FONTMETRICS *pfm) {
    V.pWinData->Font = Font;
    V.pWinData->pfm = pfm;
    V.Send(UM_SETFONT, 0, 0);
  }
  qvt::Viewer V;
};

TEST_F(FontSelect, OpenedOnAutoSize) {
  ASSERT_EQ(V.pWinData->Font, AUTO);
  FONTMETRICS *pBefore = V.pWinData->pfm;
  ShownBox B = Run({Press(DID_CANCEL)});
  EXPECT_EQ(B.dialogId, IDD_FONTSELECT);
  EXPECT_EQ(B.caption, "Font Selection");
  ASSERT_NE(Item(B, IDR_AUTOSIZE), nullptr);
  EXPECT_TRUE(Item(B, IDR_AUTOSIZE)->checked);
  EXPECT_FALSE(Item(B, IDR_MONOSPACED)->checked);
  EXPECT_TRUE(Item(B, IDL_SIZES)->items.empty());
  EXPECT_EQ(Item(B, IDT_SIZES)->text, "Available Sizes");
  EXPECT_TRUE(Item(B, IDR_MONOSPACED)->enabled);
  // SetUp guarantees only the monospaced sizes; the other two families depend on the fonts
  // installed, so the expected state follows their counts.
  EXPECT_EQ(Item(B, IDR_SYSTEMVIO)->enabled, NumofSystemVio > 0);
  EXPECT_EQ(Item(B, IDR_COURIER)->enabled, NumofCourier > 0);
  EXPECT_EQ(B.result, DID_CANCEL);
  EXPECT_EQ(V.pWinData->Font, AUTO);
  EXPECT_EQ(V.pWinData->pfm, pBefore);
}

TEST_F(FontSelect, AFamilyInUseListsItsSizesFromTheFirst) {
  UseFont(MONO, &pfmMonospaced[2]);
  ShownBox B = Run({Press(DID_CANCEL)});
  EXPECT_TRUE(Item(B, IDR_MONOSPACED)->checked);
  EXPECT_FALSE(Item(B, IDR_AUTOSIZE)->checked);
  EXPECT_EQ(Item(B, IDL_SIZES)->items, SizeTexts(pfmMonospaced, NumofMonospaced));
  EXPECT_EQ(Item(B, IDL_SIZES)->selection, 0);  // the first size, not the one in use
  EXPECT_EQ(V.pWinData->pfm, &pfmMonospaced[2]);
}

// The click on a family refills the size list with the first size selected.
TEST_F(FontSelect, OkTakesTheFamilyWithItsFirstSize) {
  Run({Check(IDR_MONOSPACED), Press(DID_OK)});
  EXPECT_EQ(V.pWinData->Font, MONO);
  ASSERT_EQ(V.pWinData->pfm, &pfmMonospaced[0]);
  EXPECT_EQ(V.pWinData->Ch.yChar, pfmMonospaced[0].lMaxBaselineExt);  // selected and measured
  EXPECT_EQ(V.pWinData->Ch.xChar, pfmMonospaced[0].lAveCharWidth);
}

TEST_F(FontSelect, OkTakesTheChosenSize) {
  // With a family already in use the list is filled when the dialog opens, so a size can be chosen
  // without a click on the family.
  UseFont(MONO, &pfmMonospaced[0]);
  Run({Choose(IDL_SIZES, 1), Press(DID_OK)});
  EXPECT_EQ(V.pWinData->Font, MONO);
  ASSERT_EQ(V.pWinData->pfm, &pfmMonospaced[1]);
  EXPECT_EQ(V.pWinData->Ch.yChar, pfmMonospaced[1].lMaxBaselineExt);
}

// A size chosen after the click on its family is the one taken, as with the mouse.
TEST_F(FontSelect, OkTakesTheSizeChosenAfterTheFamily) {
  if (NumofSystemVio < 3)
    GTEST_SKIP() << "System Vio has fewer than three sizes here";
  // The order matters: the click on the family selects its first size, so a choice made before it
  // would be lost.
  Run({Check(IDR_SYSTEMVIO), Choose(IDL_SIZES, 2), Press(DID_OK)});
  EXPECT_EQ(V.pWinData->Font, VIO);
  EXPECT_EQ(V.pWinData->pfm, &pfmSystemVio[2]);
}

TEST_F(FontSelect, ApplyThenCancelKeepsTheAppliedFont) {
  UseFont(MONO, &pfmMonospaced[0]);
  // Apply moves the window from size 0 to size 2 while the dialog is still open; Cancel then ends
  // the dialog without going back to size 0.
  ShownBox B = Run({Choose(IDL_SIZES, 2), Press(IDB_APPLY), Press(DID_CANCEL)});
  EXPECT_EQ(B.result, DID_CANCEL);
  EXPECT_EQ(V.pWinData->Font, MONO);
  EXPECT_EQ(V.pWinData->pfm, &pfmMonospaced[2]);
  EXPECT_EQ(V.pWinData->Ch.yChar, pfmMonospaced[2].lMaxBaselineExt);
}

TEST_F(FontSelect, AutoSizeChosenAgain) {
  UseFont(MONO, &pfmMonospaced[0]);
  Run({Check(IDR_AUTOSIZE), Press(DID_OK)});
  EXPECT_EQ(V.pWinData->Font, AUTO);
  ASSERT_NE(V.pWinData->pfm, nullptr);
  // Auto size picks from the monospaced table. Which entry it picks is left open, so only the
  // table's bounds are checked.
  EXPECT_GE(V.pWinData->pfm, pfmMonospaced);
  EXPECT_LT(V.pWinData->pfm, pfmMonospaced + NumofMonospaced);
}

TEST_F(FontSelect, AFamilyWithoutFontsIsNotOffered) {
  const USHORT Saved = NumofCourier;
  NumofCourier = 0;
  ShownBox B = Run({Check(IDR_COURIER), Press(DID_OK)});  // the click on a disabled button does nothing
  // The count is a global that other tests read, so it is put back before anything is checked.
  NumofCourier = Saved;
  EXPECT_FALSE(Item(B, IDR_COURIER)->enabled);
  EXPECT_EQ(V.pWinData->Font, AUTO);
}

// While the dialog of one window is open, a probe window posted behind the command looks at
// another window's Fonts... item.
struct ProbeResult {
  HWND hwndOther = 0;
  bool Ran = false;
  HWND DuringDialog = 0;
  // These two start as true, the opposite of what the test expects, so a probe that never ran
  // cannot pass for a refusal.
  bool OtherEnabled = true;
  bool OtherOpened = true;
};
// Global because the window procedure has no other link to the test, which resets it before
// posting the message.
ProbeResult Probe;
constexpr ULONG UM_PROBE = WM_USER + 500;

MRESULT EXPENTRY ProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != UM_PROBE)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  Probe.Ran = true;
  Probe.DuringDialog = hSelectFontDlg;
  HWND hwndFrame = WinQueryWindow(Probe.hwndOther, QW_PARENT);
  // The menu message goes first so that the other window updates its items, as when a menu is
  // pulled down; the state read next is then current. The items are looked up on the frame, the
  // client's parent.
  WinSendMsg(Probe.hwndOther, WM_INITMENU, MPFROMSHORT(IDM_SETTINGS), 0);
  Probe.OtherEnabled = pmtest::TdMenuItemEnabled(hwndFrame, IDM_FONTS);
  Probe.OtherOpened = pmtest::TdMenu(hwndFrame, IDM_FONTS);
  return 0;
}

TEST_F(FontSelect, OneDialogAtATimeAcrossWindows) {
  qvt::Viewer Other = qvt::OpenViewer();
  Other.Show(qvt::MakeLongNode(10, "Other"));
  ASSERT_TRUE(WinRegisterClass(hab, "FontProbe", ProbeProc, 0, 0));
  HWND hwndProbe = WinCreateWindow(HWND_DESKTOP, "FontProbe", nullptr, 0, 0, 0, 1, 1, HWND_DESKTOP, HWND_TOP, 1,
                                   nullptr, nullptr);
  ASSERT_NE(hwndProbe, 0u);
  Probe = ProbeResult{};
  Probe.hwndOther = Other.hwndClient;
  pmtest::TdClearShown();
  pmtest::TdQueueAnswer({Check(IDR_MONOSPACED), Press(IDB_APPLY), Press(DID_CANCEL)});
  // Both messages are posted, not sent, so they wait in order until Idle. The command opens the
  // dialog, and the probe's message is then handled while that dialog is still open.
  WinPostMsg(V.hwndClient, WM_COMMAND, MPFROMSHORT(IDM_FONTS), MPFROMSHORT(CMDSRC_OTHER));
  WinPostMsg(hwndProbe, UM_PROBE, 0, 0);
  qvt::Idle();
  EXPECT_TRUE(Probe.Ran);
  // hSelectFontDlg holds the client window the dialog was opened from, not the dialog's own
  // handle.
  EXPECT_EQ(Probe.DuringDialog, V.hwndClient);
  EXPECT_FALSE(Probe.OtherEnabled);
  EXPECT_FALSE(Probe.OtherOpened);
  EXPECT_EQ(pmtest::TdShown().size(), 1u);  // only the first window's dialog opened
  EXPECT_EQ(hSelectFontDlg, 0u);
  // With the dialog gone, the next menu message must enable the item again.
  Other.Send(WM_INITMENU, MPFROMSHORT(IDM_SETTINGS), 0);
  EXPECT_TRUE(Other.MenuEnabled(IDM_FONTS));
  WinDestroyWindow(hwndProbe);
  Other.Close();
}

}  // namespace
