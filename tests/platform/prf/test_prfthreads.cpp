// The profile store used from several threads at once: each thread's profile keeps its own
// values, error codes are per thread, and one shared file is never opened twice.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/prf/prf.h"
#include "prftestutil.h"

using prftest::Bytes;

TEST(PrfThreads, ThreadsWritingTheirOwnProfilesKeepTheirOwnValues) {
  ScratchDir dir;
  constexpr int kThreads = 8;
  constexpr int kRounds = 20;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string path = (dir / "p" + std::to_string(t) + ".ini");
      for (int round = 0; round < kRounds; ++round) {
        const HINI hini = PrfOpenProfile(path.c_str());
        // The byte changes from round to round within a thread, so a value left from the round
        // before is noticed. The largest, 7 * 16 + 19 = 131, fits in a byte.
        const Bytes value(364, static_cast<unsigned char>(t * 16 + round));
        ULONG size = 0;
        Bytes back(364);
        ULONG room = 364;
        // The close comes last in the chain, so a step that fails earlier leaves the profile open.
        // Later rounds of that thread then find it busy, and one fault can raise the count several
        // times.
        const bool ok = hini != NULLHINI &&
                        PrfWriteProfileData(hini, "Quorvane", "QuorvaneMap", value.data(), 364) &&
                        PrfQueryProfileSize(hini, "Quorvane", "QuorvaneMap", &size) && size == 364 &&
                        PrfQueryProfileData(hini, "Quorvane", "QuorvaneMap", back.data(), &room) &&
                        back == value && PrfCloseProfile(hini);
        if (!ok) ++failures;
      }
    });
  }
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(PrfThreads, OneSharedFileHasAtMostOneOpenerAtATime) {
  ScratchDir dir;
  const std::string path = (dir / "shared.ini");
  constexpr int kThreads = 6;
  std::atomic<int> holders{0}, overlaps{0}, opens{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        const HINI hini = PrfOpenProfile(path.c_str());
        if (hini == NULLHINI) {
          EXPECT_EQ(PrfQueryLastError(), PRFERR_OPEN_FAILED) << "a busy file, nothing else";
          continue;
        }
        // Counted after the open and taken back before the close, so the count covers only time
        // when the handle is really held. Lowering it after the close would let another thread
        // open the file in between and be reported as an overlap.
        if (++holders > 1) ++overlaps;
        ++opens;
        const unsigned char byte = static_cast<unsigned char>(round);
        PrfWriteProfileData(hini, "A", "k", &byte, 1);
        --holders;
        PrfCloseProfile(hini);
      }
    });
  }
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  // Without one successful open among the 300 attempts, finding no overlap would prove nothing.
  EXPECT_GT(opens.load(), 0);
}
