// Lists on several threads: each thread creates and deletes its own lists while all of them
// read one shared list that nobody changes, as the print thread does with the search path.
#include <gtest/gtest.h>

#include <thread>

#include "tests/listhndl/listtest.h"

namespace {

TEST(ListThreads, OwnListsAndASharedReadOnlyList) {
    ULONG shared = MakeList({"a", "b", "c", "d"});
    Reset(shared);
    auto work = [shared](int seed, bool *ok) {
        *ok = true;
        for (int round = 0; round < 2000; ++round) {
            ULONG own = CreateList();
            for (int i = 0; i <= (round + seed) % 5; ++i)
                AddToEnd(own, Str("x"));
            ULONG copy = CreateCloneList(own);
            if (ListSize(copy) != ListSize(own))
                *ok = false;
            DeleteCloneList(copy);
            DeleteCompleteList(own);
            Strings seen;
            PVOID walk = nullptr;
            while (PVOID p = WalkList(shared, &walk))
                seen.emplace_back(Text(p));
            if (seen != Strings{"a", "b", "c", "d"})
                *ok = false;
        }
    };
    bool ok[4];
    std::thread threads[4] = {std::thread(work, 0, &ok[0]), std::thread(work, 1, &ok[1]),
                              std::thread(work, 2, &ok[2]), std::thread(work, 3, &ok[3])};
    for (std::thread &t : threads)
        t.join();
    for (bool b : ok)
        EXPECT_TRUE(b);
    EXPECT_EQ(ElementNumber(shared), 1u); // nobody moved the shared list's cursor
    DeleteCompleteList(shared);
}

} // namespace
