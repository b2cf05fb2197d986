// findjob.cpp - the worker thread of the document walk and search.
//
// Each file is matched on a thread of the walk's reading crew; its hits go to the list file by
// file in walk order, and the dialog is told of the first ones at once, so that it shows them
// while the rest of the document is still being read. The reader's level is taken
// when the job starts: the password dialog never runs off the main thread.
#include "viewer/features/findjob.h"

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "viewer/features/readingcrew.h"
#include "viewer/window/globals.h"
#include "viewer/window/modelapi.h"

namespace {

std::atomic<int> RunningJobs{0};

constexpr auto NewsInterval = std::chrono::milliseconds(30);  // least time between two posts

std::atomic<HMQ> hmqMain{0};  // the main thread's queue, woken at a job's end

void PostNews(FindJob &Job, bool Last) {
  HWND hwnd = Job.Notify.load();
  if (!hwnd) return;  // nobody listens (the job's end still wakes the main loop)
  if (Last || !Job.NewsWaiting.exchange(true)) WinPostMsg(hwnd, UM_FINDNEWS, 0, 0);
}

// The files matched and not yet handed on, by file.
struct MatchedFiles {
  std::mutex Lock;
  std::map<const DocFile *, FileHits> Of;

  void Put(const DocFile *pFile, FileHits &&Hits) {
    std::lock_guard<std::mutex> Guard(Lock);
    Of[pFile] = std::move(Hits);
  }
  bool Has(const DocFile *pFile) {
    std::lock_guard<std::mutex> Guard(Lock);
    return Of.count(pFile) != 0;
  }
  FileHits Take(const DocFile *pFile) {
    std::lock_guard<std::mutex> Guard(Lock);
    auto It = Of.find(pFile);
    if (It == Of.end()) return FileHits{};
    FileHits Hits = std::move(It->second);
    Of.erase(It);
    return Hits;
  }
};

struct Batcher {
  explicit Batcher(FindJob &J) : Job(J) {}
  FindJob &Job;
  std::vector<DocHit> Pending;
  ULONG Skipped = 0;
  std::chrono::steady_clock::time_point LastPost;  // the last post
  bool Posted = false;

  // Hands the pending hits to the list; with Tell, tells the window too.
  void Flush(bool Tell) {
    {
      std::lock_guard<std::mutex> Guard(Job.List->Lock);
      Job.List->Hits.insert(Job.List->Hits.end(), Pending.begin(), Pending.end());
      Job.List->Skipped += Skipped;
    }
    Pending.clear();
    Skipped = 0;
    if (!Tell) return;
    LastPost = std::chrono::steady_clock::now();
    Posted = true;
    PostNews(Job, false);
  }
  // The hits of file f. The window hears of the first hits at once, so that it draws the first
  // rows while the rest of the document is searched, then at most once an interval, so that
  // its queue has time to be idle (to paint, to take the reader's typing) in a search of many
  // hits; the list itself takes them at once.
  void Take(FileHits &&File, ULONG f) {
    for (DocHit &Hit : File.Hits) Hit.File = f;
    Pending.insert(Pending.end(), File.Hits.begin(), File.Hits.end());
    Skipped += File.Skipped;
    if (Pending.empty() && !Skipped) return;
    Flush(!Posted || std::chrono::steady_clock::now() - LastPost >= NewsInterval);
  }
};

struct JobInput {
  DocWalkStart Start;
  std::shared_ptr<DocCache> Cache;
  std::shared_ptr<const FindPattern> Pattern;
  FindAsk Asked;
  std::shared_ptr<HitList> Before;  // an earlier whole list asked alike, or null
  std::shared_ptr<HitList> Walking;  // a walk of the document that may still run, or null
};

// The hits of an earlier whole list asked alike, by file; null when there is none.
std::unique_ptr<HeldHits> HeldFrom(const JobInput &In) {
  if (!In.Before) return nullptr;
  std::lock_guard<std::mutex> Guard(In.Before->Lock);
  if (!In.Before->Done || In.Before->Stopped || !(In.Before->Asked == In.Asked)) return nullptr;
  return std::make_unique<HeldHits>(In.Before->Snap, In.Before->Hits, In.Before->SkippedByFile);
}

bool SameStart(const DocWalkStart &a, const DocWalkStart &b) {
  return a.Dir == b.Dir && a.File == b.File && a.LookUpLines == b.LookUpLines && a.hSearchPath == b.hSearchPath &&
         a.Limit.Anywhere == b.Limit.Anywhere && a.Limit.Folders == b.Limit.Folders;
}

// TRUE when the search can take the files of the walk of Walking as its own: a walk without a
// pattern of the same document from the same start, still reading or ended a moment ago (its
// files' state is then as fresh as a walk of the search's own would find it).
bool CanFollow(const JobInput &In) {
  constexpr auto Fresh = std::chrono::seconds(2);
  if (!In.Walking || !In.Pattern) return false;
  std::lock_guard<std::mutex> Guard(In.Walking->Lock);
  const HitList &W = *In.Walking;
  if (!W.Word.empty() || !W.Snap || !SameStart(W.Start, In.Start)) return false;
  return !W.Done || (!W.Stopped && std::chrono::steady_clock::now() - W.EndedAt <= Fresh);
}

// The hits of Pattern in one file, for the reader Asked names, and the nodes not searched.
FileHits MatchFile(const DocFile &File, const FindPattern &Pattern, const FindAsk &Asked,
                   const std::atomic<bool> *pCancel) {
  FileHits Found;
  FindInFile(File, 0, Pattern, Asked.UserLevel, Asked.PassWordGiven, pCancel, [&Found](const DocHit *pHit) {
    if (pHit) Found.Hits.push_back(*pHit);
    else Found.Skipped++;
    return true;
  });
  return Found;
}

// Adds a file the walk handed on to the job's list; its place there.
ULONG ListFile(FindJob &Job, const std::shared_ptr<const DocFile> &File, ULONG Skipped) {
  std::lock_guard<std::mutex> Guard(Job.List->Lock);
  Job.List->Snap->Files.push_back(File);
  Job.List->SkippedByFile.push_back(Skipped);
  return static_cast<ULONG>(Job.List->Snap->Files.size() - 1);
}

// What a search that follows a walk shares with the walk's reading threads, which match the
// files they read for it: kept alive by whichever ends last.
struct Following {
  MatchedFiles Matched;
  std::atomic<bool> Cancel{false};
};

// The search takes the files of the walk of Walking as they come: from now on each file that
// walk reads is matched on the thread that read it; the files it read or handed on before are
// matched first, side by side on the crew and on this thread; and the hits of the files that walk has handed
// on, in walk order, go to the list (held ones from Held). When that walk was stopped before
// its end, so is the search.
void FollowWalk(const JobInput &In, FindJob &Job, const HeldHits *pHeld, Batcher &B) {
  HitList &W = *In.Walking;
  auto Shared = std::make_shared<Following>();
  const auto Match = std::make_shared<const DocFileFn>([Shared, Pattern = In.Pattern, Asked = In.Asked](
                                                           const std::shared_ptr<const DocFile> &File) {
    Shared->Matched.Put(File.get(), MatchFile(*File, *Pattern, Asked, &Shared->Cancel));
  });
  // The files that walk read or handed on before the search came.
  std::vector<std::shared_ptr<const DocFile>> ReadBefore;
  {
    std::lock_guard<std::mutex> Guard(W.Lock);
    W.Follower = Match;
    std::set<const DocFile *> Taken;
    for (const auto *pFiles : {&W.Snap->Files, &W.ReadAhead})
      for (const auto &File : *pFiles)
        if (!(pHeld && pHeld->Of(File.get())) && Taken.insert(File.get()).second) ReadBefore.push_back(File);
  }
  // Those are matched side by side, on the crew and on this thread.
  std::atomic<size_t> Next{0};
  const auto MatchBefore = [&] {
    for (size_t i; (i = Next++) < ReadBefore.size() && !Job.Cancel.load();) (*Match)(ReadBefore[i]);
  };
  if (ReadBefore.size() > 1) {
    CrewRound Round(MatchBefore, ReadBefore.size() - 1);
    MatchBefore();
  }
  MatchBefore();
  MatchedFiles &Matched = Shared->Matched;
  for (size_t NextWalked = 0; !Job.Cancel.load();) {
    std::shared_ptr<const DocFile> Walked;
    bool Ended = false;
    {
      std::lock_guard<std::mutex> Guard(W.Lock);
      if (NextWalked < W.Snap->Files.size()) Walked = W.Snap->Files[NextWalked];
      else if (W.Done) Ended = true;
      if (W.Done && W.Stopped) Job.Cancel = true;
      Job.Progress.FilesOutside = W.FilesOutside;
    }
    if (Ended) break;
    if (!Walked) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    // A file read since the search came was matched before the walk handed it on; one taken
    // from the cache was not read, and is matched here.
    const std::shared_ptr<const DocFile> &File = Walked;
    const FileHits *pHeldHits = pHeld ? pHeld->Of(File.get()) : nullptr;
    if (!pHeldHits && !Matched.Has(File.get())) (*Match)(File);
    NextWalked++;
    Job.Progress.FilesDone++;
    FileHits Found = pHeldHits ? *pHeldHits : Matched.Take(File.get());
    const ULONG f = ListFile(Job, File, Found.Skipped);
    B.Take(std::move(Found), f);
  }
  Shared->Cancel = true;
  std::lock_guard<std::mutex> Guard(W.Lock);
  if (W.Follower == Match) W.Follower = nullptr;
}

// Each file is matched on the thread that read it (or that took it from the cache), side by
// side with the other files of its round; the walk then hands the files' hits to the list in
// walk order, so the first hits come before the rest of the document has been read. A file
// whose hits are held from an earlier search is not matched again. A search that can follow the
// dialog's early walk takes that walk's files instead of walking the document again.
void RunJob(FindJob &Job, const JobInput &In) {
  Batcher B{Job};
  MatchedFiles Matched;
  DocFileFn EachFile;  // done on the reading threads for each file: matched, or told as read
  const std::unique_ptr<HeldHits> Held = In.Pattern ? HeldFrom(In) : nullptr;
  if (!In.Pattern)
    EachFile = [&](const std::shared_ptr<const DocFile> &File) {  // a walk alone: each file read is told
      std::shared_ptr<const DocFileFn> Follower;
      {
        std::lock_guard<std::mutex> Guard(Job.List->Lock);
        Job.List->ReadAhead.push_back(File);
        Follower = Job.List->Follower;
      }
      if (Follower) (*Follower)(File);
    };
  else
    EachFile = [&](const std::shared_ptr<const DocFile> &File) {
      Matched.Put(File.get(), MatchFile(*File, *In.Pattern, In.Asked, &Job.Cancel));
    };
  if (CanFollow(In)) FollowWalk(In, Job, Held.get(), B);
  else WalkDocument(
      *In.Cache, In.Start, &Job.Cancel, &Job.Progress,
      [&](const std::shared_ptr<const DocFile> &File) {
        const FileHits *pHeld = Held ? Held->Of(File.get()) : nullptr;
        FileHits Found = !In.Pattern ? FileHits{} : pHeld ? *pHeld : Matched.Take(File.get());
        const ULONG f = ListFile(Job, File, Found.Skipped);
        if (In.Pattern) B.Take(std::move(Found), f);
      },
      EachFile, [&](const DocFile &File) { return In.Pattern && !(Held && Held->Of(&File)) && !Matched.Has(&File); });
  B.Flush(false);
  {
    std::lock_guard<std::mutex> Guard(Job.List->Lock);
    Job.List->Done = true;
    Job.List->EndedAt = std::chrono::steady_clock::now();
    Job.List->Stopped = Job.Cancel.load();
    Job.List->FilesOutside = Job.Progress.FilesOutside.load();
  }
  // The last news is posted while the job still counts as running, so that a script waiting
  // for the work to end finds the news in the queue; the wake after the count is for that wait.
  PostNews(Job, true);
  RunningJobs--;
  if (hmqMain) WinPostQueueMsg(hmqMain, WM_NULL, 0, 0);
}

}  // namespace

std::shared_ptr<DocCache> DocCacheFor(const std::string &Dir, const std::string &File) {
  static std::map<std::string, std::shared_ptr<DocCache>> Caches;
  std::shared_ptr<DocCache> &Cache = Caches[Dir + File];
  if (!Cache) Cache = NewDocCache();
  return Cache;
}

// The reader's level and password as the document has them now.
void TakeReader(FindAsk &Asked) {
  Asked.UserLevel = CurrentDocument().UserSecurityLevel;
  Asked.PassWordGiven = CurrentDocument().PassWordGiven != FALSE;
}

std::unique_ptr<FindJob> StartFindJob(const DocWalkStart &Start, std::shared_ptr<const FindPattern> Pattern,
                                      FindAsk Asked, HWND hwndNotify, std::shared_ptr<HitList> Before,
                                      std::shared_ptr<HitList> Walking) {
  auto Job = std::make_unique<FindJob>();
  TakeReader(Asked);
  Job->List = std::make_shared<HitList>();
  Job->List->Snap = std::make_shared<DocSnapshot>();
  Job->List->Word = Asked.Word;
  Job->List->Asked = Asked;
  Job->List->Start = Start;
  Job->Notify = hwndNotify;
  hmqMain = hmq;
  JobInput In{Start, DocCacheFor(Start.Dir, Start.File), std::move(Pattern), std::move(Asked), std::move(Before),
              std::move(Walking)};
  RunningJobs++;
  FindJob *pJob = Job.get();
  Job->Ended = RunOnJobThread([pJob, In] { RunJob(*pJob, In); });
  return Job;
}

FindJob::~FindJob() {
  Notify = 0;
  Cancel = true;
  if (Ended) Ended->Wait();
}

void StopFindJob(std::unique_ptr<FindJob> &pJob) { pJob.reset(); }

bool ListServesRepeat(HitList &L) {
  std::lock_guard<std::mutex> Guard(L.Lock);
  return L.Done && !L.Stopped;
}

std::shared_ptr<HitList> ListHeldAtOnce(FindJob *pWalk, const std::shared_ptr<HitList> &Before, FindAsk Asked) {
  constexpr auto Fresh = std::chrono::seconds(2);  // a walk older than this no longer tells the files' state
  if (!pWalk || !Before || Before == pWalk->List) return nullptr;
  TakeReader(Asked);
  HitList &Walked = *pWalk->List;
  std::scoped_lock Guard(Walked.Lock, Before->Lock);
  if (!Walked.Done || Walked.Stopped || std::chrono::steady_clock::now() - Walked.EndedAt > Fresh) return nullptr;
  if (!Before->Done || Before->Stopped || !(Before->Asked == Asked) || !Walked.Snap || !Before->Snap) return nullptr;
  return Walked.Snap->Files == Before->Snap->Files && Walked.FilesOutside == Before->FilesOutside ? Before : nullptr;
}

void CancelFindJob(FindJob *pJob) {
  if (pJob) pJob->Cancel = true;
}

void SetJobWindow(FindJob *pJob, HWND hwnd) {
  if (pJob) pJob->Notify = hwnd;
}

void TakeJobNews(FindJob *pJob) {
  if (pJob) pJob->NewsWaiting = false;
}

bool FindWorkRunning() { return RunningJobs.load() > 0; }
