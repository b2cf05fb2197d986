// osthread.cpp - threads started with a stack of a chosen size.
//
// The print thread walks deep link trees recursively, so its stack is never below
// QvMinThreadStack whatever the caller asks for.
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/os/os.h"

namespace {

struct ThreadStart {
  void (*pfnStart)(void *);
  void *pArg;
};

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
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  std::size_t stack = cbStack < QvMinThreadStack ? QvMinThreadStack : cbStack;
  pthread_attr_setstacksize(&attr, stack);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, RunThread, start);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete start;
    return 0;
  }
  // pthread_t is opaque; callers only need a nonzero number that differs per thread.
  static std::atomic<TID> lastId{0};
  TID id = ++lastId;
  return id != 0 ? id : ++lastId;
}
