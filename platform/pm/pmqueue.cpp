// pmqueue.cpp - anchor blocks, message queues, posting, sending and the message loop.
//
// Each thread that calls WinCreateMsgQueue gets a queue; windows belong to the queue of the
// thread that made them. WinPostMsg appends under the one lock and wakes the owner (Qt's event
// dispatcher for the Qt thread, a condition variable otherwise). WinGetMsg hands out sends
// from other threads first, then posted messages in order, then WM_PAINT for an invalid
// window, and when there is nothing lets Qt run until something arrives.
//
// The reader's input (what Qt's event handlers post: keys, mouse, close, menu, buttons) waits
// in a queue of its own and normally comes in the order it was posted among the rest. However
// busy the queue is, Qt gets to run every few milliseconds, and input that has waited a while
// goes ahead of the posted messages, so a window that keeps re-posting to itself (or a thread
// that floods it) never keeps Close, Esc or Cancel from the reader.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <unistd.h>

#include "platform/pm/pmint.h"
#include "platform/pm/testdriver.h"
#include "platform/prf/prf.h"

namespace pm {
namespace {

struct Anchor {
  HAB hab = 0;
  std::thread::id thread;
};

std::map<HAB, Anchor> gAnchors;             // guarded by Lock()
std::vector<std::unique_ptr<Queue>> gQueues;  // never freed while the process runs
HAB gNextHab = 1;
std::uint64_t gNextSeq = 1;                 // orders posts and sends; guarded by Lock()
HMQ gNextHmq = 1;
std::thread::id gQtThread;
bool gQtStarted = false;

thread_local HAB tHab = 0;
thread_local Queue *tQueue = nullptr;
thread_local ERRORID tError = PMERR_OK;
thread_local int tDepth = 0;
thread_local int tPumpDepth = -1;           // tDepth while Qt runs its events here, else -1
thread_local ULONG tLastPumpMs = 0;         // when Qt last ran its events on this thread
thread_local ULONG tTakenSincePump = 0;     // messages handed out since then
std::condition_variable gNoQueueWake;       // senders on threads without a queue wait here

const auto gStart = std::chrono::steady_clock::now();

ULONG NowMs() {
  auto d = std::chrono::steady_clock::now() - gStart;
  return static_cast<ULONG>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// However busy the queue: Qt runs at least this often, and input that has waited this long
// (or while this many posted messages went out) goes ahead of the posted messages.
constexpr ULONG kPumpEveryMs = 4;
constexpr ULONG kPumpEveryMsgs = 32;
constexpr ULONG kInputWaitMs = 8;
constexpr ULONG kInputWaitMsgs = 16;

bool IsProcessMainThread() { return gettid() == getpid(); }

// Runs Qt's events once; what its handlers post directly counts as the reader's input.
void ProcessQtEvents(QEventLoop::ProcessEventsFlags flags) {
  int outer = tPumpDepth;
  tPumpDepth = tDepth;
  QCoreApplication::processEvents(flags);
  tPumpDepth = outer;
  tLastPumpMs = NowMs();
  tTakenSincePump = 0;
}

// True when a post made now is input from Qt: made by an event handler of Qt on this thread,
// not by a window procedure it called.
bool PostIsInputLocked(const Queue *q) { return q == tQueue && tPumpDepth >= 0 && tPumpDepth == tDepth; }

// Qt needs a display unless a platform is named; without one, starting it would abort.
bool DisplayAvailable() {
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char *display = std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

bool StartQt() {
  if (QCoreApplication::instance()) {
    gQtStarted = true;
    gQtThread = std::this_thread::get_id();
    return true;
  }
  if (!IsProcessMainThread() || !DisplayAvailable()) return false;
  static int argc = 1;
  static char name[] = "qvpm";
  static char *argv[] = {name, nullptr};
  new QApplication(argc, argv);   // lives as long as the process
  QApplication::setQuitOnLastWindowClosed(false);
  gQtStarted = true;
  gQtThread = std::this_thread::get_id();
  return true;
}

Queue *QueueByHandleLocked(HMQ hmq) {
  for (auto &q : gQueues)
    if (q->hmq == hmq && q->alive) return q.get();
  return nullptr;
}

void WakeLocked(Queue *q) {
  q->wake.notify_all();
  if (q->qtThread && q->thread != std::this_thread::get_id()) {
    if (auto *d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
      d->wakeUp();
  }
}

bool Matches(const QMSG &m, HWND hwndFilter, ULONG first, ULONG last) {
  if (hwndFilter && m.hwnd != hwndFilter) return false;
  if (first == 0 && last == 0) return true;
  return m.msg >= first && m.msg <= last;
}

// The first message of one deque that matches the filter; its index, or -1.
long FirstMatch(const std::deque<QMSG> &msgs, HWND hwndFilter, ULONG first, ULONG last) {
  for (size_t i = 0; i < msgs.size(); ++i)
    if (Matches(msgs[i], hwndFilter, first, last)) return static_cast<long>(i);
  return -1;
}

bool InputOverdue(const Queue *q, const QMSG &m) {
  return q->passedOver >= kInputWaitMsgs || NowMs() - m.time >= kInputWaitMs;
}

// Takes the first matching message, posted or input, in the order they were posted, except
// that input that has waited too long goes first; false when there is none.
bool TakePosted(Queue *q, PQMSG out, HWND hwndFilter, ULONG first, ULONG last, bool remove) {
  std::lock_guard<std::mutex> guard(Lock());
  long p = FirstMatch(q->posted, hwndFilter, first, last);
  long i = FirstMatch(q->input, hwndFilter, first, last);
  if (p < 0 && i < 0) return false;
  bool takeInput = p < 0 || (i >= 0 && (q->inputSeq[i] < q->postedSeq[p] || InputOverdue(q, q->input[i])));
  std::deque<QMSG> &msgs = takeInput ? q->input : q->posted;
  std::deque<std::uint64_t> &seqs = takeInput ? q->inputSeq : q->postedSeq;
  long at = takeInput ? i : p;
  *out = msgs[at];
  if (!remove) return true;
  msgs.erase(msgs.begin() + at);
  seqs.erase(seqs.begin() + at);
  q->passedOver = takeInput || q->input.empty() ? 0 : q->passedOver + 1;
  ++tTakenSincePump;
  return true;
}

// True when Qt has not run for a while on a queue that stays busy.
bool QtOverdue(const Queue *q) {
  return q->qtThread && (tTakenSincePump >= kPumpEveryMsgs || NowMs() - tLastPumpMs >= kPumpEveryMs);
}

bool TakePaint(Queue *q, PQMSG out, HWND hwndFilter, ULONG first, ULONG last) {
  if (first || last) {
    if (WM_PAINT < first || WM_PAINT > last) return false;
  }
  HWND hwnd = NextWindowToPaint(q);
  if (!hwnd || (hwndFilter && hwnd != hwndFilter)) return false;
  *out = QMSG{hwnd, WM_PAINT, nullptr, nullptr, NowMs(), {0, 0}, 0};
  if (Window *w = FindWindow(hwnd)) SetPendingPaint(w, TakeInvalid(w));
  return true;
}

QMSG MakeMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return QMSG{hwnd, msg, mp1, mp2, NowMs(), {0, 0}, 0};
}

// Waits until something may have arrived for q.
void WaitForWork(Queue *q) {
  if (q->qtThread) {
    PumpQtOnce(true);
    return;
  }
  std::unique_lock<std::mutex> lock(Lock());
  q->wake.wait_for(lock, std::chrono::milliseconds(200),
                   [q] { return !q->posted.empty() || !q->sent.empty() || !q->alive; });
}

}  // namespace

void SetError(ERRORID err) { tError = err; }
Queue *ThisQueue() { return tQueue; }
bool OnQtThread() { return gQtStarted && std::this_thread::get_id() == gQtThread; }
int DispatchDepth() { return tDepth; }

MRESULT CallProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!w) return nullptr;
  ++tDepth;
  MRESULT r = nullptr;
  if (w->proc)
    r = w->proc(w->hwnd, msg, mp1, mp2);
  else if (w->kind == Kind::Menu)
    r = MenuProc(w, msg, mp1, mp2);
  else
    r = ControlProc(w, msg, mp1, mp2);
  --tDepth;
  return r;
}

bool RunIncomingSends(bool all) {
  Queue *q = tQueue;
  if (!q) return false;
  bool ran = false;
  for (;;) {
    SentMsg *s = nullptr;
    {
      std::lock_guard<std::mutex> guard(Lock());
      if (q->sent.empty()) break;
      if (!all && !q->postedSeq.empty() && q->sent.front()->seq > q->postedSeq.front()) break;
      s = q->sent.front();
      q->sent.pop_front();
    }
    MRESULT r = CallProc(FindWindow(s->hwnd), s->msg, s->mp1, s->mp2);
    {
      std::lock_guard<std::mutex> guard(Lock());
      s->result = r;
      s->done = true;
    }
    // The sender waits on its own queue's condition (or on the global one without a queue).
    {
      std::lock_guard<std::mutex> guard(Lock());
      for (auto &other : gQueues) other->wake.notify_all();
      gNoQueueWake.notify_all();
    }
    ran = true;
  }
  return ran;
}

void DropSendsTo(HWND hwnd) {
  std::lock_guard<std::mutex> guard(Lock());
  for (auto &q : gQueues) {
    for (auto it = q->sent.begin(); it != q->sent.end();) {
      if ((*it)->hwnd != hwnd) {
        ++it;
        continue;
      }
      (*it)->result = nullptr;
      (*it)->done = true;
      it = q->sent.erase(it);
    }
  }
  for (auto &other : gQueues) other->wake.notify_all();
  gNoQueueWake.notify_all();
}

void PumpQtOnce(bool wait) {
  if (!OnQtThread()) return;
  // A send that ran may have ended a loop (a dialog dismissed): the caller looks again first.
  if (RunIncomingSends()) return;
  if (tDepth == 0) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FreeGraveyard();
  }
  if (wait && tQueue) {
    bool idle;
    {
      std::lock_guard<std::mutex> guard(Lock());
      idle = tQueue->posted.empty() && tQueue->input.empty() && tQueue->sent.empty();
    }
    if (idle && !NextWindowToPaint(tQueue)) {
      ProcessQtEvents(QEventLoop::WaitForMoreEvents);
      return;
    }
  }
  ProcessQtEvents(QEventLoop::AllEvents);
}

void RaiseWindow(QWidget *widget) {
  if (widget && QGuiApplication::platformName() != QLatin1String("offscreen")) widget->raise();
}

bool QueueIdle(Queue *q) {
  if (!q) return true;
  {
    std::lock_guard<std::mutex> guard(Lock());
    if (!q->posted.empty() || !q->input.empty() || !q->sent.empty()) return false;
  }
  return NextWindowToPaint(q) == 0;
}

}  // namespace pm

using namespace pm;

#if defined(__SANITIZE_ADDRESS__)
// Qt keeps fontconfig's caches for the life of the process and fontconfig never frees them:
// not a leak of ours, so leak checks of programs on this layer pass over them.
extern "C" __attribute__((weak)) const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

HAB WinInitialize(ULONG) {
  if (tHab) return tHab;
  bool mainThread = IsProcessMainThread();
  if (mainThread && !gQtStarted && !StartQt()) {
    SetError(PMERR_NOT_IN_A_PM_SESSION);
    return 0;
  }
  std::lock_guard<std::mutex> guard(Lock());
  tHab = gNextHab++;
  gAnchors[tHab] = Anchor{tHab, std::this_thread::get_id()};
  return tHab;
}

BOOL WinTerminate(HAB hab) {
  if (!hab || hab != tHab) {
    SetError(PMERR_INVALID_HAB);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> guard(Lock());
    gAnchors.erase(hab);
  }
  tHab = 0;
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
  if (!hab || hab != tHab) {
    SetError(PMERR_INVALID_HAB);
    return 0;
  }
  if (tQueue) {
    SetError(PMERR_QUEUE_EXISTS);
    return 0;
  }
  auto q = std::make_unique<Queue>();
  q->hab = hab;
  q->thread = std::this_thread::get_id();
  q->qtThread = OnQtThread();
  {
    std::lock_guard<std::mutex> guard(Lock());
    q->hmq = gNextHmq++;
    tQueue = q.get();
    gQueues.push_back(std::move(q));
  }
  if (tQueue->qtThread) DriverStartFromEnvironment();
  return tQueue->hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  Queue *q = tQueue;
  if (!q || q->hmq != hmq) {
    SetError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  for (HWND hwnd : TopWindowsOf(q)) WinDestroyWindow(hwnd);
  {
    std::lock_guard<std::mutex> guard(Lock());
    q->alive = false;
    q->posted.clear();
    q->postedSeq.clear();
    q->input.clear();
    q->inputSeq.clear();
    for (SentMsg *s : q->sent) {
      s->result = nullptr;
      s->done = true;
    }
    q->sent.clear();
    for (auto &other : gQueues) other->wake.notify_all();
  }
  tQueue = nullptr;
  return TRUE;
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, ULONG fl) {
  Queue *q = tQueue;
  if (!q || !pqmsg) {
    SetError(q ? PMERR_INVALID_PARM : PMERR_NO_MSG_QUEUE);
    return FALSE;
  }
  RunIncomingSends();
  if (TakePosted(q, pqmsg, hwndFilter, first, last, fl & PM_REMOVE)) return TRUE;
  if ((fl & PM_REMOVE) && TakePaint(q, pqmsg, hwndFilter, first, last)) return TRUE;
  return FALSE;
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last) {
  Queue *q = tQueue;
  if (!q || !pqmsg) {
    SetError(q ? PMERR_INVALID_PARM : PMERR_NO_MSG_QUEUE);
    if (pqmsg) *pqmsg = MakeMsg(0, WM_QUIT, nullptr, nullptr);
    return FALSE;
  }
  for (;;) {
    RunIncomingSends();
    if (QtOverdue(q)) ProcessQtEvents(QEventLoop::AllEvents);
    if (TakePosted(q, pqmsg, hwndFilter, first, last, true) ||
        TakePaint(q, pqmsg, hwndFilter, first, last))
      return pqmsg->msg != WM_QUIT;
    if (q->qtThread) {
      PumpQtOnce(false);
      if (!QueueIdle(q)) continue;
      if (DriverRunStepWhenIdle()) continue;
    }
    WaitForWork(q);
  }
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg) {
  if (!pqmsg || !pqmsg->hwnd) return nullptr;
  Window *w = FindWindow(pqmsg->hwnd);
  if (!w || w->queue != tQueue) return nullptr;
  return CallProc(w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::lock_guard<std::mutex> guard(Lock());
  Queue *q = nullptr;
  if (hwnd == NULLHANDLE) {
    q = tQueue;
  } else if (Window *w = FindWindowLocked(hwnd)) {
    q = w->queue;
  }
  if (!q || !q->alive) {
    SetError(hwnd ? PMERR_INVALID_HWND : PMERR_NO_MSG_QUEUE);
    return FALSE;
  }
  bool input = PostIsInputLocked(q);
  (input ? q->input : q->posted).push_back(MakeMsg(hwnd, msg, mp1, mp2));
  (input ? q->inputSeq : q->postedSeq).push_back(gNextSeq++);
  WakeLocked(q);
  return TRUE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::lock_guard<std::mutex> guard(Lock());
  Queue *q = QueueByHandleLocked(hmq);
  if (!q) {
    SetError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  q->posted.push_back(MakeMsg(0, msg, mp1, mp2));
  q->postedSeq.push_back(gNextSeq++);
  WakeLocked(q);
  return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue *target = nullptr;
  {
    std::lock_guard<std::mutex> guard(Lock());
    Window *w = FindWindowLocked(hwnd);
    if (!w) {
      SetError(PMERR_INVALID_HWND);
      return nullptr;
    }
    target = w->queue;
  }
  if (!target || target == tQueue || target->thread == std::this_thread::get_id())
    return CallProc(FindWindow(hwnd), msg, mp1, mp2);

  SentMsg s;
  s.hwnd = hwnd;
  s.msg = msg;
  s.mp1 = mp1;
  s.mp2 = mp2;
  {
    std::lock_guard<std::mutex> guard(Lock());
    if (!target->alive) return nullptr;
    s.seq = gNextSeq++;
    target->sent.push_back(&s);
    WakeLocked(target);
  }
  // Wait, running sends made to this thread meanwhile so two threads never block each other.
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(Lock());
      if (s.done) return s.result;
      std::condition_variable &cv = tQueue ? tQueue->wake : gNoQueueWake;
      cv.wait_for(lock, std::chrono::milliseconds(50),
                  [&] { return s.done || (tQueue && !tQueue->sent.empty()); });
      if (s.done) return s.result;
    }
    RunIncomingSends(true);
  }
}

ERRORID WinGetLastError(HAB) {
  ERRORID err = tError;
  tError = PMERR_OK;
  if (err != PMERR_OK) return err;
  return PrfQueryLastError();
}
