// Message queue: posting order, one handler at a time, other threads posting and sending,
// the quit message, window words, creation data and stale handles.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "pmtestenv.h"

namespace {

// Drives the Presentation Manager message queue and window handles through small window procedures
// that record what reaches them. The Queue fixture registers a class, creates a window and points
// gProbe at its own Probe; a test then posts or sends, runs a message loop on the main thread and
// compares what ProbeProc noted. Further tests cover frame and client creation and a modal dialog
// that a worker thread feeds. The procedures reach test state only through globals, so gJob must
// be set before its dialog opens, while ProbeProc tolerates a null gProbe.
constexpr ULONG kFirst = WM_USER + 1;
constexpr ULONG kSecond = WM_USER + 2;
constexpr ULONG kThird = WM_USER + 3;
constexpr ULONG kNumbered = WM_USER + 10;
constexpr ULONG kAsk = WM_USER + 11;

// The vectors need no lock because ProbeProc fills them on the thread that owns the window. Only
// asked is atomic, since a sending thread reads it directly.
struct Probe {
  bool inHandler = false;
  bool nested = false;                  // a message arrived while another was running
  std::vector<ULONG> order;
  std::vector<ULONG> numbers;
  std::thread::id askedOn;
  std::atomic<bool> asked{false};
};
Probe *gProbe = nullptr;

MRESULT EXPENTRY ProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Messages below WM_USER go to the default procedure unrecorded, so order holds only what the
  // tests post or send.
  if (msg < WM_USER || !gProbe) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // Only a sent message may run inside another handler.
  if (gProbe->inHandler && msg != kNumbered && msg != kAsk) gProbe->nested = true;
  // The earlier value is restored at the end rather than set to false: when the kNumbered sent
  // from inside kFirst returns, kFirst is still running and the flag must stay true.
  bool outer = gProbe->inHandler;
  gProbe->inHandler = true;
  gProbe->order.push_back(msg);
  if (msg == kFirst) {
    WinPostMsg(hwnd, kSecond, nullptr, nullptr);
    WinPostMsg(hwnd, kThird, nullptr, nullptr);
    // Sending runs at once, inside this handler; posting waits for it to return.
    WinSendMsg(hwnd, kNumbered, MPFROMLONG(99), nullptr);
  }
  if (msg == kNumbered) gProbe->numbers.push_back(LONGFROMMP(mp1));
  MRESULT result = nullptr;
  if (msg == kAsk) {
    gProbe->askedOn = std::this_thread::get_id();
    gProbe->asked = true;
    // Doubling the argument shows that the reply was worked out here and carried back to the
    // sender: 21 comes back as 42.
    result = MRFROMLONG(LONGFROMMP(mp1) * 2);
  }
  gProbe->inHandler = outer;
  return result;
}

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    gProbe = &probe;
    ASSERT_TRUE(WinRegisterClass(pmt::gHab, "QueueProbe", ProbeProc, 0, 8));
    hwnd = WinCreateWindow(HWND_DESKTOP, "QueueProbe", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    pmt::Idle();
    // Drops anything recorded during creation, so that tests compare against their own messages
    // alone.
    probe.order.clear();
  }
  void TearDown() override {
    WinDestroyWindow(hwnd);
    // The probe is a member of the fixture and dies with it, so the global must not outlive it.
    gProbe = nullptr;
  }
  // Dispatches until the queue has nothing left.
  void Drain() {
    // WinPeekMsg returns false on an empty queue where WinGetMsg would block, so this ends even
    // when no more messages are coming.
    QMSG qmsg;
    while (WinPeekMsg(pmt::gHab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(pmt::gHab, &qmsg);
  }
  Probe probe;
  HWND hwnd = 0;
};

TEST_F(Queue, PostedMessagesArriveInOrderAfterTheRunningHandlerReturns) {
  ASSERT_TRUE(WinPostMsg(hwnd, kFirst, nullptr, nullptr));
  Drain();
  // kFirst's handler posted two and sent one: the sent one ran inside it, the posted ones after.
  ASSERT_EQ(probe.order, (std::vector<ULONG>{kFirst, kNumbered, kSecond, kThird}));
  EXPECT_EQ(probe.numbers, (std::vector<ULONG>{99}));
}

TEST_F(Queue, PostsFromAnotherThreadKeepTheirOrder) {
  constexpr ULONG kCount = 2000;
  std::thread poster([this] {
    for (ULONG i = 0; i < kCount; ++i) ASSERT_TRUE(WinPostMsg(hwnd, kNumbered, MPFROMLONG(i), nullptr));
  });
  // The main thread waits in WinGetMsg meanwhile; the poster's posts wake it.
  QMSG qmsg;
  while (probe.numbers.size() < kCount && WinGetMsg(pmt::gHab, &qmsg, 0, 0, 0)) WinDispatchMsg(pmt::gHab, &qmsg);
  poster.join();
  ASSERT_EQ(probe.numbers.size(), kCount);
  // Each number equals its index, so a lost, repeated or swapped post shows up at the first place
  // it happens.
  for (ULONG i = 0; i < kCount; ++i) ASSERT_EQ(probe.numbers[i], i);
  EXPECT_FALSE(probe.nested);
}

TEST_F(Queue, SendFromAnotherThreadWaitsUntilTheOwnerHasRunIt) {
  ULONG answer = 0;
  bool handledBeforeReturn = false;
  std::thread sender([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    answer = LONGFROMMR(WinSendMsg(hwnd, kAsk, MPFROMLONG(21), nullptr));
    // ProbeProc sets asked before it returns its answer, so reading true here shows that the send
    // waited for the handler.
    handledBeforeReturn = probe.asked.load();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    // Posted only after the send has returned and the queue is gone; it is what lets the main loop
    // below stop.
    WinPostMsg(hwnd, kThird, nullptr, nullptr);
  });
  QMSG qmsg;
  while (WinGetMsg(pmt::gHab, &qmsg, 0, 0, 0)) {
    WinDispatchMsg(pmt::gHab, &qmsg);
    if (qmsg.msg == kThird) break;
  }
  // The sender writes answer and handledBeforeReturn as plain variables, so they may be read only
  // after this join.
  sender.join();
  EXPECT_EQ(answer, 42u);
  EXPECT_TRUE(handledBeforeReturn);
  EXPECT_EQ(probe.askedOn, std::this_thread::get_id());
}

// A thread that sends to a window destroyed before its owner ran the send gets 0 back, and
// does not wait for good (the owner may be waiting for that thread to end).
TEST_F(Queue, SendToAWindowDestroyedBeforeItRanReturnsZero) {
  HWND target = WinCreateWindow(HWND_DESKTOP, "QueueProbe", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 2, nullptr, nullptr);
  ASSERT_NE(target, 0u);
  // Starts as nonzero so that the null checked at the end can only have come from the send.
  MRESULT answer = MRFROMLONG(1);
  std::thread sender([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    answer = WinSendMsg(target, kAsk, MPFROMLONG(21), nullptr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the send is most likely queued
  // This thread dispatches nothing while it sleeps, so a queued kAsk has not run. Destroying the
  // window must release the sender, or the join would never return.
  WinDestroyWindow(target);
  sender.join();
  EXPECT_EQ(answer, nullptr);
  EXPECT_FALSE(probe.asked.load());
}

TEST_F(Queue, QuitEndsTheLoopAfterWhatWasPostedBeforeIt) {
  WinPostMsg(hwnd, kSecond, nullptr, nullptr);
  // With no window handle the quit message belongs to the queue itself, and it keeps its place
  // between the two posts.
  WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, MPFROMLONG(0));
  WinPostMsg(hwnd, kThird, nullptr, nullptr);
  QMSG qmsg;
  int loops = 0;
  while (WinGetMsg(pmt::gHab, &qmsg, 0, 0, 0)) {
    WinDispatchMsg(pmt::gHab, &qmsg);
    ASSERT_LT(++loops, 100);
  }
  // WinGetMsg fills in qmsg even when it returns false, so the message that ended the loop can be
  // checked.
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  EXPECT_EQ(probe.order, (std::vector<ULONG>{kSecond}));
  // kThird was queued behind the quit message; it is held back, not lost, and a further loop still
  // delivers it.
  Drain();
  EXPECT_EQ(probe.order, (std::vector<ULONG>{kSecond, kThird}));
}

TEST_F(Queue, StaleHandlesAreRefusedNotFollowed) {
  HWND gone = pmt::MakeRecorder(5, 5);
  ASSERT_NE(gone, 0u);
  ASSERT_TRUE(WinPostMsg(gone, kSecond, nullptr, nullptr));  // queued, then the window goes
  ASSERT_TRUE(WinDestroyWindow(gone));
  // Cleared after the destruction, so an entry found later could come only from dispatching the
  // message left in the queue.
  pmt::Log().clear();
  Drain();
  EXPECT_TRUE(pmt::Log().empty());
  // Discards any earlier error, so the code checked below belongs to the post that follows.
  WinGetLastError(pmt::gHab);
  EXPECT_FALSE(WinPostMsg(gone, kSecond, nullptr, nullptr));
  EXPECT_EQ(WinGetLastError(pmt::gHab), PMERR_INVALID_HWND);
  EXPECT_EQ(WinSendMsg(gone, kSecond, nullptr, nullptr), nullptr);
  EXPECT_EQ(WinQueryWindowPtr(gone, QWP_USER), nullptr);
  EXPECT_FALSE(WinDestroyWindow(gone));
  EXPECT_FALSE(WinIsWindow(pmt::gHab, gone));
  EXPECT_FALSE(WinPostMsg(0x7FFFFFF0, kSecond, nullptr, nullptr));
}

TEST_F(Queue, WindowWordsHoldPointersAndNumbers) {
  int target = 0;
  ASSERT_TRUE(WinSetWindowPtr(hwnd, QWP_USER, &target));
  ASSERT_TRUE(WinSetWindowULong(hwnd, 8, 0xDEADBEEFu));
  EXPECT_EQ(WinQueryWindowPtr(hwnd, QWP_USER), &target);
  EXPECT_EQ(WinQueryWindowULong(hwnd, 8), 0xDEADBEEFu);
  // Offsets before the start or far past the end of the window words must be refused rather than
  // written to.
  EXPECT_FALSE(WinSetWindowULong(hwnd, -1, 1));
  EXPECT_FALSE(WinSetWindowULong(hwnd, 100000, 1));
}

struct CreateSeen {
  void *data = nullptr;
  int sizes = 0;
  bool sizeBeforeCreate = false;
};
CreateSeen gCreate;

MRESULT EXPENTRY CreateProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    gCreate.data = PVOIDFROMMP(mp1);
    WinSetWindowPtr(hwnd, QWP_USER, mp1);
  }
  if (msg == WM_SIZE) {
    // Null data stands for "WM_CREATE has not come yet", which works only because the test passes
    // a non-null record.
    if (!gCreate.data) gCreate.sizeBeforeCreate = true;
    ++gCreate.sizes;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(Windows, ClientGetsItsCreationDataBeforeAnySize) {
  ASSERT_TRUE(WinRegisterClass(pmt::gHab, "CreateProbe", CreateProc, 0, 4));
  int record = 7;
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SIZEBORDER, 0, 1};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, &fcd, nullptr);
  ASSERT_NE(frame, 0u);
  HWND client = WinCreateWindow(frame, "CreateProbe", nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT, &record,
                                nullptr);
  ASSERT_NE(client, 0u);
  EXPECT_EQ(gCreate.data, &record);
  EXPECT_EQ(WinQueryWindowPtr(client, QWP_USER), &record);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW));
  EXPECT_FALSE(gCreate.sizeBeforeCreate);
  EXPECT_GE(gCreate.sizes, 1);
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(client, &r));
  // The client gets the full 300 by 200 of the frame, even though the frame has a title bar and a
  // size border.
  EXPECT_EQ(r.xRight, 300);
  EXPECT_EQ(r.yTop, 200);
  WinDestroyWindow(frame);
  // The client is a child of the frame, so destroying the frame must end its handle too.
  EXPECT_FALSE(WinIsWindow(pmt::gHab, client));
}

TEST(Windows, UnknownClassAndBadParentFail) {
  WinGetLastError(pmt::gHab);
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", nullptr, 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr), 0u);
  EXPECT_EQ(WinGetLastError(pmt::gHab), PMERR_CLASS_NOT_FOUND);
  EXPECT_EQ(WinCreateWindow(0x7FFFFFF0, "PmtRecorder", nullptr, 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr), 0u);
  EXPECT_FALSE(WinRegisterClass(pmt::gHab, nullptr, nullptr, 0, 0));
}

}  // namespace

// A worker thread reporting to a modal dialog, as a long job does: counts posted, the end
// sent, the dialog's nested loop handling both while the main thread sits in WinDlgBox.
namespace {

constexpr ULONG kCount = WM_USER + 20;
constexpr ULONG kDone = WM_USER + 22;

const DLGITEMDEF kProgressItems[] = {
    {DLGC_ENTRYFIELD, 501, "", 4, 20, 60, 8, 0, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 4, 4, 40, 14, WS_TABSTOP, nullptr},
};
// The id 500 is the one given to WinDlgBox, and the final 2 must match the number of entries in
// kProgressItems.
const DLGTEMPLATEDEF kProgress = {500, "Progress", 0, 0, 134, 44, 0, kProgressItems, 2};

// These plain members are shared by two threads. The send orders dismissed between them, and the
// join orders what the worker writes.
struct Job {
  std::thread worker;
  std::vector<ULONG> counts;
  bool sendReturned = false;
  bool dismissedBeforeSendReturned = false;
  bool dismissed = false;
};
Job *gJob = nullptr;

MRESULT EXPENTRY ProgressDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      // The worker starts once the dialog has a handle to post to; its messages wait in the queue
      // until the dialog's loop takes them.
      gJob->worker = std::thread([hwnd] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        for (ULONG i = 1; i <= 50; ++i) WinPostMsg(hwnd, kCount, MPFROMLONG(i), nullptr);
        WinSendMsg(hwnd, kDone, nullptr, nullptr);
        gJob->dismissedBeforeSendReturned = gJob->dismissed;
        gJob->sendReturned = true;
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
      });
      return MRFROMLONG(FALSE);
    case kCount:
      gJob->counts.push_back(LONGFROMMP(mp1));
      return nullptr;
    case kDone:
      gJob->dismissed = true;
      WinDismissDlg(hwnd, DID_CANCEL);
      return nullptr;
    case WM_COMMAND:
      return nullptr;  // Cancel only asks the job to stop; the job ends the dialog
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

TEST(ModalLoop, WorkerThreadPostsAndSendsToADialogWhileItRuns) {
  ASSERT_TRUE(PmRegisterDialog(&kProgress));
  Job job;
  gJob = &job;
  pmtest::TdQueueAnswer({});  // leave the dialog to the job
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, ProgressDlg, 0, 500, nullptr), DID_CANCEL);
  // Must come before gJob is cleared and job is destroyed: the worker still writes through gJob
  // after its send returns, and destroying a joinable std::thread ends the process.
  job.worker.join();
  gJob = nullptr;
  // The send that ends the dialog comes after 50 posts, and none of them may be lost when the
  // dialog goes.
  ASSERT_EQ(job.counts.size(), 50u);
  for (ULONG i = 0; i < 50; ++i) EXPECT_EQ(job.counts[i], i + 1);
  EXPECT_TRUE(job.sendReturned);
  EXPECT_TRUE(job.dismissedBeforeSendReturned);
}

}  // namespace
