// Scripted answers applied as a person would give them: each step after the notifications of
// the one before have run, and a dialog left open while it works until it ends by itself or
// the script's bound runs out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pmtestenv.h"

namespace {

constexpr USHORT IDR_SMALL = 604, IDR_LARGE = 605, IDL_SIZES = 610;
constexpr ULONG IDD_SIZES = 900, IDD_WORKING = 901, IDD_IDLE = 902, IDD_STUBBORN = 903, IDD_LATE = 904;
constexpr USHORT CMD_SIZES = 701, CMD_WORKING = 702, CMD_MARK = 703, CMD_IDLE = 704, CMD_STUBBORN = 705,
                 CMD_LATE = 706;
constexpr ULONG UM_WORKDONE = WM_USER + 5;
constexpr ULONG DONE_BY_ITSELF = 7;

const DLGITEMDEF kSizesItems[] = {
    {DLGC_RADIOBUTTON, IDR_SMALL, "Small", 8, 70, 50, 10, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_RADIOBUTTON, IDR_LARGE, "Large", 8, 58, 50, 10, 0, nullptr},
    {DLGC_LISTBOX, IDL_SIZES, nullptr, 70, 24, 80, 56, WS_TABSTOP, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 8, 4, 40, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 60, 4, 40, 14, WS_TABSTOP, nullptr},
};
const DLGTEMPLATEDEF kSizes = {IDD_SIZES, "Sizes", 0, 0, 160, 92, 0, kSizesItems, 5};
const DLGITEMDEF kCancelOnly[] = {
    {DLGC_STATIC, 111, "0", 8, 24, 40, 8, 0, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 8, 4, 40, 14, WS_TABSTOP, nullptr},
};
const DLGTEMPLATEDEF kWorking = {IDD_WORKING, "Working", 0, 0, 100, 40, 0, kCancelOnly, 2};
const DLGTEMPLATEDEF kIdle = {IDD_IDLE, "Idle", 0, 0, 100, 40, 0, kCancelOnly, 2};
const DLGTEMPLATEDEF kStubborn = {IDD_STUBBORN, "Stubborn", 0, 0, 100, 40, 0, kCancelOnly, 2};
const DLGTEMPLATEDEF kLate = {IDD_LATE, "Late", 0, 0, 100, 40, 0, kCancelOnly, 2};

const MENUITEMDEF kMenuItems[] = {
    {700, 0, "~Run", nullptr, 0},
    {CMD_SIZES, 700, "~Sizes", nullptr, 0},
    {CMD_WORKING, 700, "~Working", nullptr, 0},
    {CMD_MARK, 700, "~Mark", nullptr, 0},
    {CMD_IDLE, 700, "~Idle", nullptr, 0},
    {CMD_STUBBORN, 700, "S~tubborn", nullptr, 0},
    {CMD_LATE, 700, "~Late", nullptr, 0},
};
const MENUDEF kMenu = {1, kMenuItems, 7};

std::vector<std::string> gEvents;  // what the dialogs and commands did, in order
std::string gChosen;               // the size item selected when Ok was pressed
std::thread gWorker;

void FillSizes(HWND hwndDlg, const std::string &prefix) {
  WinSendDlgItemMsg(hwndDlg, IDL_SIZES, LM_DELETEALL, nullptr, nullptr);
  for (int i = 0; i < 4; ++i) {
    std::string item = prefix + std::to_string(i);
    WinSendDlgItemMsg(hwndDlg, IDL_SIZES, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                      MPFROMP(item.c_str()));
  }
  WinSendDlgItemMsg(hwndDlg, IDL_SIZES, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

// Like a font dialog: the radio button's notification refills the list and selects its first item.
MRESULT EXPENTRY SizesDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, IDR_SMALL, BM_SETCHECK, MPFROMSHORT(1), nullptr);
      FillSizes(hwnd, "S");
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == IDR_SMALL) FillSizes(hwnd, "S");
      if (SHORT1FROMMP(mp1) == IDR_LARGE) FillSizes(hwnd, "L");
      return nullptr;
    case WM_COMMAND: {
      SHORT n = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDL_SIZES, LM_QUERYSELECTION,
                                               MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr));
      char text[32] = "";
      if (n >= 0)
        WinSendDlgItemMsg(hwnd, IDL_SIZES, LM_QUERYITEMTEXT, MPFROM2SHORT(n, sizeof(text)), MPFROMP(text));
      gChosen = text;
      WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    }
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

// Like a progress dialog: a worker tells it after a while that the work is done.
MRESULT EXPENTRY WorkingDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      gWorker = std::thread([hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WinPostMsg(hwnd, UM_WORKDONE, nullptr, nullptr);
      });
      return MRFROMLONG(FALSE);
    case UM_WORKDONE:
      gEvents.push_back("work done");
      WinDismissDlg(hwnd, DONE_BY_ITSELF);
      return nullptr;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_CANCEL) {
        gEvents.push_back("cancelled");
        WinDismissDlg(hwnd, DID_CANCEL);
      }
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY IdleDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_CANCEL) {
    gEvents.push_back("cancelled");
    WinDismissDlg(hwnd, DID_CANCEL);
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Never closes: not by itself, not on Cancel.
MRESULT EXPENTRY StubbornDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) return nullptr;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Like Print All's dialog: Cancel asks its worker to stop, and the dialog closes once the
// worker says it has.
MRESULT EXPENTRY LateDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_CANCEL && !gWorker.joinable()) {
        gEvents.push_back("stop asked");
        gWorker = std::thread([hwnd] {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          WinPostMsg(hwnd, UM_WORKDONE, nullptr, nullptr);
        });
      }
      return nullptr;
    case UM_WORKDONE:
      gEvents.push_back("stopped");
      WinDismissDlg(hwnd, DID_CANCEL);
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_COMMAND) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  HWND owner = WinQueryWindow(hwnd, QW_PARENT);
  switch (SHORT1FROMMP(mp1)) {
    case CMD_SIZES: WinDlgBox(HWND_DESKTOP, owner, SizesDlg, 0, IDD_SIZES, nullptr); break;
    case CMD_WORKING:
      WinDlgBox(HWND_DESKTOP, owner, WorkingDlg, 0, IDD_WORKING, nullptr);
      if (gWorker.joinable()) gWorker.join();
      break;
    case CMD_MARK: gEvents.push_back("mark"); break;
    case CMD_IDLE: WinDlgBox(HWND_DESKTOP, owner, IdleDlg, 0, IDD_IDLE, nullptr); break;
    case CMD_LATE:
      WinDlgBox(HWND_DESKTOP, owner, LateDlg, 0, IDD_LATE, nullptr);
      if (gWorker.joinable()) gWorker.join();
      break;
    case CMD_STUBBORN:
      WinDlgBox(HWND_DESKTOP, owner, StubbornDlg, 0, IDD_STUBBORN, nullptr);
      gEvents.push_back("stubborn gone");
      break;
  }
  return nullptr;
}

class ScriptedAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const DLGTEMPLATEDEF *t : {&kSizes, &kWorking, &kIdle, &kStubborn, &kLate}) ASSERT_TRUE(PmRegisterDialog(t));
    ASSERT_TRUE(PmRegisterMenu(&kMenu));
    ASSERT_TRUE(WinRegisterClass(pmt::gHab, "TdsClient", ClientProc, 0, 0));
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU, 0, 1};
    frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, &fcd, nullptr);
    ASSERT_NE(frame, 0u);
    client = WinCreateWindow(frame, "TdsClient", nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT, nullptr,
                             nullptr);
    ASSERT_NE(client, 0u);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    gEvents.clear();
    gChosen.clear();
    pmtest::TdClearShown();
    pmtest::TdClearAnswers();
    pmt::Idle();
  }
  void TearDown() override {
    if (gWorker.joinable()) gWorker.join();
    WinDestroyWindow(frame);
  }
  // Plays the script in the program's own kind of loop, which ends when the script has.
  void Play(const std::string &script) {
    pmtest::TdRunScriptText(script);
    QMSG qmsg;
    while (WinGetMsg(pmt::gHab, &qmsg, 0, 0, 0)) WinDispatchMsg(pmt::gHab, &qmsg);
    EXPECT_FALSE(pmtest::TdScriptRunning());
  }
  const pmtest::ShownBox *Dialog(ULONG id) {
    for (const pmtest::ShownBox &box : pmtest::TdShown())
      if (box.dialogId == id) return &box;
    return nullptr;
  }
  HWND frame = 0, client = 0;
};

using Events = std::vector<std::string>;

TEST_F(ScriptedAnswers, EachStepFollowsTheNotificationsOfTheOneBefore) {
  // The radio button refills the list; the choice made after it must survive.
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Check, IDR_LARGE, "", 0},
                         {pmtest::AnswerStep::Choose, IDL_SIZES, "", 2},
                         {pmtest::AnswerStep::Press, DID_OK, "", 0}});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, SizesDlg, 0, IDD_SIZES, nullptr), ULONG(DID_OK));
  EXPECT_EQ(gChosen, "L2");

  Play("answer check 605\nanswer choose 610 3\nanswer press 1\nmenu 701\n");
  EXPECT_EQ(gChosen, "L3");
  // Checking the button already checked refills too; the choice still comes after.
  Play("answer check 604\nanswer choose 610 1\nanswer press 1\nmenu 701\n");
  EXPECT_EQ(gChosen, "S1");
}

TEST_F(ScriptedAnswers, StepsAfterAPressThatClosesTheDialogAreDropped) {
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Press, DID_CANCEL, "", 0},
                         {pmtest::AnswerStep::Choose, IDL_SIZES, "", 2}});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, SizesDlg, 0, IDD_SIZES, nullptr), ULONG(DID_CANCEL));
  // The next dialog gets no answer of its own: closed as Esc would.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, SizesDlg, 0, IDD_SIZES, nullptr), ULONG(DID_CANCEL));
  ASSERT_EQ(pmtest::TdShown().size(), 2u);
  EXPECT_FALSE(pmtest::TdShown()[1].answered);
}

TEST_F(ScriptedAnswers, AnUnansweredWorkingDialogIsCancelledAtOnce) {
  Play("menu 702\nmenu 703\n");
  EXPECT_EQ(gEvents, (Events{"cancelled", "mark"}));
}

// The next step goes to the window once the dialog has gone, not to the closing dialog.
TEST_F(ScriptedAnswers, AnUnansweredDialogThatClosesLaterHoldsTheScriptUntilItHasGone) {
  Play("menu 706\nmenu 703\n");
  EXPECT_EQ(gEvents, (Events{"stop asked", "stopped", "mark"}));
}

TEST_F(ScriptedAnswers, WaitLeavesTheDialogOpenUntilItEndsAndHoldsTheScript) {
  Play("answer wait 30\nmenu 702\nmenu 703\n");
  EXPECT_EQ(gEvents, (Events{"work done", "mark"}));
  const pmtest::ShownBox *box = Dialog(IDD_WORKING);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->answered);
  EXPECT_EQ(box->result, DONE_BY_ITSELF);
  // Only the next dialog waits: the one after it is closed at once again.
  gEvents.clear();
  Play("answer wait 30\nmenu 702\nmenu 702\n");
  EXPECT_EQ(gEvents, (Events{"work done", "cancelled"}));
}

TEST_F(ScriptedAnswers, WaitEndsAfterItsBoundAsEscWould) {
  Play("answer wait 1\nmenu 704\nmenu 703\n");
  EXPECT_EQ(gEvents, (Events{"cancelled", "mark"}));
  const pmtest::ShownBox *box = Dialog(IDD_IDLE);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->result, ULONG(DID_CANCEL));
}

TEST_F(ScriptedAnswers, ADialogThatIgnoresEscStillLetsTheScriptEnd) {
  // After the bound the script goes on; its end quits the program, which ends the dialog.
  Play("answer wait 1\nmenu 705\n");
  EXPECT_EQ(gEvents, (Events{"stubborn gone"}));
  ASSERT_NE(Dialog(IDD_STUBBORN), nullptr);
  EXPECT_EQ(Dialog(IDD_STUBBORN)->result, ULONG(DID_ERROR));
}

// What a type step would put into a field may be a password: a bad line is reported without it.
TEST_F(ScriptedAnswers, ABadTypeLineIsReportedWithoutItsText) {
  for (const char *bad : {"answer type hunter2\n", "answer type x hunter2\n"}) {
    gEvents.clear();
    ::testing::internal::CaptureStderr();
    Play(std::string(bad) + "menu 702\n");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QV_SCRIPT:"), std::string::npos) << bad;
    EXPECT_EQ(err.find("hunter2"), std::string::npos) << err;
  }
}

TEST_F(ScriptedAnswers, AWaitWithABadBoundIsReportedAndSkipped) {
  for (const char *bad : {"answer wait soon\n", "answer wait 0\n", "answer wait -4\n", "answer wait 2 3\n"}) {
    gEvents.clear();
    ::testing::internal::CaptureStderr();
    Play(std::string(bad) + "menu 702\n");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QV_SCRIPT:"), std::string::npos) << bad;
    EXPECT_EQ(gEvents, (Events{"cancelled"})) << bad;
  }
}

}  // namespace
