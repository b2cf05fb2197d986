// pmtable.cpp - the table of windows: handles, lookup, creation order and deferred freeing.
//
// Handles count up from 0x100 and are never reused, so a stale handle finds nothing. A
// destroyed window's record stays in a graveyard until no procedure runs, because the
// procedure that destroyed it may still be on the stack.
#include <algorithm>
#include <unordered_map>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

std::unordered_map<HWND, std::unique_ptr<Window>> gWindows;
std::vector<std::unique_ptr<Window>> gGraveyard;
HWND gNextHandle = 0x100;
ULONG gNextOrder = 1;

}  // namespace

std::mutex &Lock() {
  static std::mutex lock;
  return lock;
}

Window *FindWindowLocked(HWND hwnd) {
  auto it = gWindows.find(hwnd);
  return it == gWindows.end() ? nullptr : it->second.get();
}

Window *FindWindow(HWND hwnd) {
  std::lock_guard<std::mutex> guard(Lock());
  return FindWindowLocked(hwnd);
}

Window *AddWindow(Kind kind) {
  auto w = std::make_unique<Window>();
  w->kind = kind;
  std::lock_guard<std::mutex> guard(Lock());
  w->hwnd = gNextHandle++;
  w->order = gNextOrder++;
  Window *raw = w.get();
  gWindows.emplace(raw->hwnd, std::move(w));
  return raw;
}

Window *AddFramePart(Window *frame, Kind kind, PCSZ className, ULONG id) {
  Window *part = AddWindow(kind);
  part->className = className;
  part->parent = frame->hwnd;
  part->owner = frame->hwnd;
  part->id = id;
  part->queue = frame->queue;
  return part;
}

void BuryWindow(HWND hwnd) {
  std::lock_guard<std::mutex> guard(Lock());
  auto it = gWindows.find(hwnd);
  if (it == gWindows.end()) return;
  gGraveyard.push_back(std::move(it->second));
  gWindows.erase(it);
}

void FreeGraveyard() {
  std::vector<std::unique_ptr<Window>> dead;
  {
    std::lock_guard<std::mutex> guard(Lock());
    dead.swap(gGraveyard);
  }
}

std::vector<Window *> AllWindows() {
  std::vector<Window *> all;
  {
    std::lock_guard<std::mutex> guard(Lock());
    for (auto &entry : gWindows) all.push_back(entry.second.get());
  }
  std::sort(all.begin(), all.end(), [](Window *a, Window *b) { return a->order < b->order; });
  return all;
}

std::vector<HWND> TopWindowsOf(const Queue *q) {
  std::vector<HWND> own;
  std::lock_guard<std::mutex> guard(Lock());
  for (auto &entry : gWindows) {
    const Window *w = entry.second.get();
    if (w->queue == q && (w->parent == HWND_DESKTOP || w->parent == 0)) own.push_back(w->hwnd);
  }
  return own;
}

std::vector<Window *> Children(HWND hwnd) {
  std::vector<Window *> kids;
  for (Window *w : AllWindows())
    if (w->parent == hwnd) kids.push_back(w);
  return kids;
}

}  // namespace pm
