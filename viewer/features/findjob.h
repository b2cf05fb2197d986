// findjob.h - the document walk and search, run on a thread of their own (one kept for the run).
//
// A job walks the document (reading only what its cache lacks or what changed), then, when it
// was given a pattern, matches it in every searchable node. What it finds goes into a HitList
// that the main thread reads under its lock; the job tells a window of its progress by posting
// UM_FINDNEWS to it, at most one such message waiting at a time, and always once at its end.
// Typing in the dialog never waits for a job: a new search cancels the one before. A search
// given the whole list of an earlier one asked alike takes that list's hits for every file the
// walk finds unchanged, and matches only the others. A search started while another walk of
// the same document still reads (the dialog's early walk), or a moment after it ended, takes
// that walk's files as its own: it matches each file as soon as that walk has read it, and
// lists the hits in walk order as the walk hands the files on.
//
//   DocCacheFor       the run's cache of the document that starts at a file
//   StartFindJob      starts a walk, with a search when a pattern is given
//   ListServesRepeat  whether a list holds the hits of every file for a search asked alike
//   ListHeldAtOnce    an earlier whole list asked alike, when a walk just now found its files unchanged
//   StopFindJob       cancels a job and waits for its thread to end
//   CancelFindJob     asks a job to stop, without waiting: its last news follows
//   SetJobWindow      the window a job reports to (0: none)
//   TakeJobNews       called by that window on UM_FINDNEWS: lets the job post again
//   FindWorkRunning   TRUE while any job runs (the script step "idle" waits for it)
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pm/pm.h"
#include "viewer/features/docsearch.h"
#include "viewer/features/heldhits.h"
#include "viewer/features/jobthreads.h"

inline constexpr ULONG UM_FINDNEWS = WM_USER + 40;  // a job has news (no parameters)

// What a search looks for, and for whom: two searches asked alike find the same hits in one file.
struct FindAsk {
  std::string Word;
  bool MatchCase = false;
  bool Regex = false;
  BYTE UserLevel = 0;
  bool PassWordGiven = false;
  bool operator==(const FindAsk &) const = default;
};

// The hits of one search, kept after its dialog has closed (for F3 and the state lines).
struct HitList {
  std::mutex Lock;                            // guards everything below while a job runs
  std::shared_ptr<DocSnapshot> Snap;          // the files walked so far (all of them once Done)
  std::vector<DocHit> Hits;                   // in walk order
  ULONG Skipped = 0;                          // nodes not searched: password or level
  ULONG FilesOutside = 0;                     // files not read: outside the document's folders
  bool Done = false;                          // the job has ended (hits are complete unless Stopped)
  bool Stopped = false;                       // it was cancelled before the end: hits are missing
  std::chrono::steady_clock::time_point EndedAt;  // when Done was set
  std::string Word;                           // what was searched for
  FindAsk Asked;                              // the same, with how and by whom
  std::vector<ULONG> SkippedByFile;           // Skipped, per file of Snap
  // A walk without a pattern: the files read so far, as each was read (in no set order), for a
  // search that waits for the walk to match them meanwhile.
  std::vector<std::shared_ptr<const DocFile>> ReadAhead;
  // A walk without a pattern that a search follows: what each file the walk reads from now on
  // is given to on the thread that read it (the search's matching), else null.
  std::shared_ptr<const DocFileFn> Follower;
  DocWalkStart Start;                         // where the walk began: which document
};

struct FindJob {
  std::atomic<bool> Cancel{false};
  std::atomic<bool> NewsWaiting{false};       // a UM_FINDNEWS is posted and not yet taken
  std::atomic<HWND> Notify{0};
  DocWalkProgress Progress;
  std::shared_ptr<HitList> List;
  std::shared_ptr<JobEnd> Ended;             // the job's run on a kept thread (jobthreads.h)
  ~FindJob();  // cancels and waits, so that no run outlives its job
};

// The cache of the document whose starting file is Dir + File, kept for the run. Main thread.
std::shared_ptr<DocCache> DocCacheFor(const std::string &Dir, const std::string &File);

// Starts a job on Start's document; with Pattern, a search whose hits go to a new HitList for
// Asked (its level and password taken from the document now). Before, when it is a whole list
// of a search asked alike, gives the hits of the files found unchanged. Walking, the list of a
// walk of the same document that may still run, gives the files to match while the job waits
// for that walk. The job reports to hwndNotify. Main thread.
std::unique_ptr<FindJob> StartFindJob(const DocWalkStart &Start, std::shared_ptr<const FindPattern> Pattern,
                                      FindAsk Asked, HWND hwndNotify,
                                      std::shared_ptr<HitList> Before = nullptr,
                                      std::shared_ptr<HitList> Walking = nullptr);

// TRUE when L has ended without being stopped: it holds the hits of every one of its files.
bool ListServesRepeat(HitList &L);

// Before, when it is a whole list asked alike (the reader's level taken now) and Walk, a walk of
// the same document without a pattern, ended a moment ago (within two seconds) having found
// every file of Before unchanged, in the same order: its hits are the hits of a search now.
// Else null. Either may be null. Main thread.
std::shared_ptr<HitList> ListHeldAtOnce(FindJob *pWalk, const std::shared_ptr<HitList> &Before, FindAsk Asked);

// Cancels the job and waits for its thread (which stops within a line); null is accepted.
void StopFindJob(std::unique_ptr<FindJob> &pJob);

// Asks the job to end where it is (within a line); its list says Stopped. Null is accepted.
void CancelFindJob(FindJob *pJob);

void SetJobWindow(FindJob *pJob, HWND hwnd);
void TakeJobNews(FindJob *pJob);

bool FindWorkRunning();
