// osthread.cpp - threads started with a stack of a chosen size, and waiting for their end.
//
// The print thread walks deep link trees recursively, so its stack is never below
// QvMinThreadStack whatever the caller asks for. Threads are joinable: a caller that needs
// the thread gone (before the program ends) waits for it with QvWaitThread.
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>

#include "platform/os/os.h"

namespace {

struct ThreadStart {
  void (*pfnStart)(void *);
  void *pArg;
};

std::mutex gThreadsLock;
std::map<TID, pthread_t> gThreads;  // started and not yet waited for; guarded by gThreadsLock
TID gLastId = 0;

void *RunThread(void *p) {
  ThreadStart start = *static_cast<ThreadStart *>(p);
  delete static_cast<ThreadStart *>(p);
  start.pfnStart(start.pArg);
  return nullptr;
}

}  // namespace

TID QvBeginThread(void (*pfnStart)(void *), ULONG cbStack, void *pArg) {
  if (pfnStart == nullptr) return 0;
  auto *start = new (std::nothrow) ThreadStart{pfnStart, pArg};
  if (start == nullptr) return 0;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  std::size_t stack = cbStack < QvMinThreadStack ? QvMinThreadStack : cbStack;
  pthread_attr_setstacksize(&attr, stack);
  std::lock_guard<std::mutex> guard(gThreadsLock);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, RunThread, start);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete start;
    return 0;
  }
  TID id = ++gLastId;
  if (id == 0) id = ++gLastId;
  gThreads[id] = thread;
  return id;
}

void QvWaitThread(TID tid) {
  pthread_t thread;
  {
    std::lock_guard<std::mutex> guard(gThreadsLock);
    auto it = gThreads.find(tid);
    if (it == gThreads.end()) return;
    thread = it->second;
    gThreads.erase(it);
  }
  pthread_join(thread, nullptr);
}
