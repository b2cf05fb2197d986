// Blocks handed to a writer thread: each written once, in the order handed, on the writer's own
// thread, all of them by the time Finish returns. The suite's name ends in "Threads", so it
// also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/blockhandoff.h"

namespace {

struct Written {
  std::vector<std::string> Blocks;
  std::vector<std::thread::id> Threads;
};

TEST(BlockHandOffThreads, BlocksAreWrittenOnceInOrderOnTheWritersThread) {
  Written W;  // touched by the writer only until Finish has returned
  {
    BlockHandOff<std::string> Out(std::string(), std::string(), [&W](const std::string &B) {
      W.Blocks.push_back(B);
      W.Threads.push_back(std::this_thread::get_id());
    });
    for (int i = 0; i < 50; i++) {
      Out.Filling() = "block " + std::to_string(i);
      Out.Hand();
      // The block now being filled is free: changing it must not change what is written.
      Out.Filling() = "scratch";
    }
    Out.Finish();
    ASSERT_EQ(W.Blocks.size(), 50u);
    for (int i = 0; i < 50; i++) {
      EXPECT_EQ(W.Blocks[i], "block " + std::to_string(i));
      EXPECT_NE(W.Threads[i], std::this_thread::get_id()) << i;
    }
    // After Finish, a block handed is written at once by the caller.
    Out.Filling() = "late";
    Out.Hand();
    ASSERT_EQ(W.Blocks.size(), 51u);
    EXPECT_EQ(W.Blocks.back(), "late");
    EXPECT_EQ(W.Threads.back(), std::this_thread::get_id());
  }
  EXPECT_EQ(W.Blocks.size(), 51u);  // the destructor writes nothing more
}

}  // namespace
