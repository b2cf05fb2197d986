// readingcrew.h - the threads that read a document's files side by side, kept for the run.
//
// A walk's round hands the crew a piece of work to run on several threads at once, goes on
// with its own part meanwhile, and waits for the crew at its end. The threads are started on
// first use and then wait for the next round: a search over held files costs the matching, not
// the starting of a crew of threads for every round of every walk.
//
//   CrewRound    runs a piece of work on several of the crew's threads; its end waits for them
#pragma once

#include <cstddef>
#include <functional>

class CrewRound {
 public:
  // Runs Work on min(n, the crew's size) threads at once; each call of Work takes what is left
  // of the round and returns when nothing is. Two rounds at once share the crew.
  CrewRound(std::function<void()> Work, size_t n);
  // Waits until every call of Work that a thread has begun has returned; calls not yet begun are
  // dropped. The round's owner ends it once the work is done (or is to be left undone).
  ~CrewRound();
  CrewRound(const CrewRound &) = delete;
  CrewRound &operator=(const CrewRound &) = delete;

 private:
  friend class Crew;
  std::function<void()> Work_;
  size_t Left_ = 0;  // calls not yet returned (under the crew's lock)
};
