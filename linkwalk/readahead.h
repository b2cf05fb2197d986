// readahead.h - worker threads that make files ready (nodeprep) before a walk asks for them.
//
//   ReadAhead::Expect   files a file's file tags name, probably wanted soon
//   ReadAhead::Take     the ready file of a path, waiting while a worker is on it
//   ReadAhead::WaitIdle waits until the workers have done what they may
//
// A file's file tags tell which files the walk will probably open next; the workers open,
// index and read those files meanwhile. The order is the walk's own guess: the targets of a
// file come before the targets of files expected after it, and the first target first (depth
// first, as the walk goes). At most ReadAheadFilesMax files are ready or being made ready and
// not yet taken: when an earlier file is wanted, the ready file wanted last waits again; a file
// the walk has passed by is dropped. Nothing here decides anything in
// the walk: a file not ready is opened by the walk itself, exactly as a ready one was made.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "linkwalk/nodeprep.h"

inline constexpr std::size_t ReadAheadFilesMax = 4;       // ready and not yet taken, at most
inline constexpr std::size_t ReadAheadWakeAt = 2;         // idle workers go on when this few are left
                                                          // (or an earlier file is wanted)
inline constexpr std::size_t ReadAheadQueueMax = 4096;    // expected and not yet begun, at most
inline constexpr unsigned ReadAheadThreadsMax = 3;        // workers, at most
inline constexpr ULONG ReadAheadFileSizeMax = 16u << 20;  // larger files are left to the walk

class ReadAhead {
 public:
  // The place of a file in the walk's expected order: the files named by the file tags of the
  // file at Order get Order followed by their number there.
  using Order = std::vector<std::uint32_t>;

  // Nodes are read in advance as Keep says.
  explicit ReadAhead(NodeText Keep);
  // Stops the workers, waiting for the file each is on.
  ~ReadAhead();
  ReadAhead(const ReadAhead &) = delete;
  ReadAhead &operator=(const ReadAhead &) = delete;

  // The file at Path was just opened by the walk, its place At: the files its file tags name
  // (Targets) are expected next, first to last. When it was expected (bExpected), the files
  // before At that the walk did not take are dropped.
  void Opened(const std::string &Path, const Order &At, const std::vector<std::string> &Targets,
              bool bExpected);
  // The ready file of Path, or null when it is not expected or not yet begun (the walk opens it
  // itself; it is no longer expected). Waits while a worker is on it. *pAt is its place when it
  // was expected (ready or not), else empty.
  std::unique_ptr<PreparedFile> Take(const std::string &Path, Order *pAt);
  // Waits until the workers have nothing left that they may begin.
  void WaitIdle();

 private:
  enum class State { Queued, Working, Ready };
  struct Entry {
    State Is = State::Queued;
    Order At;
    std::unique_ptr<PreparedFile> pFile;
  };
  void Run();   // a worker's life
  void Work();
  // With the lock held:
  bool Displaces() const;    // a queued file comes before a ready one
  bool MayBegin() const;     // a worker may begin a file
  bool WorthWaking() const;  // ... and enough are wanted to wake one
  void WakeIfWorthIt();
  void Forget(std::unordered_map<std::string, Entry>::iterator It);
  void DropBefore(const Order &At);
  void Expect(const Order &At, const std::vector<std::string> &Targets);  // with the lock held
  static bool Before(const Order &a, const Order &b);  // a comes before b and is not above it

  NodeText Keep_;
  std::mutex Lock_;
  std::condition_variable WorkToDo_;  // workers wait here for a file to make ready
  std::condition_variable FileDone_;  // the walk waits here for a file a worker is on
  unsigned IdleWorkers_ = 0;          // workers waiting
  bool WalkWaits_ = false;            // the walk is waiting
  bool Stopping_ = false;
  std::unordered_map<std::string, Entry> Entries_;  // by path
  std::map<Order, std::string> Queue_;               // queued paths by place
  std::map<Order, std::string> Ready_;               // ready paths by place
  std::unordered_set<std::string> Taken_;            // paths the walk has opened
  std::size_t Ahead_ = 0;                            // entries working or ready
  std::vector<std::thread> Workers_;
  unsigned ThreadsWanted_ = 0;
};
