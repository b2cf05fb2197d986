// Shadow and clone lists: what a shadow sees while its list changes, and that it is always safe
// to walk it, whatever was removed from the list meanwhile.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/listhndl/listtest.h"

namespace {

TEST(ListShadow, OwnCursorOverSharedElements) {
    ULONG h = MakeList({"a", "b", "c"});
    PVOID first = nullptr;
    ULONG s = CreateShadowList(h, &first);
    ASSERT_NE(s, 0u);
    EXPECT_STREQ(Text(first), "a");
    EXPECT_EQ(ElementNumber(s), 1u);
    EXPECT_EQ(GetRealList(s), h);
    EXPECT_EQ(GetRealList(h), h);
    ResetToPos(h, 3);
    EXPECT_STREQ(Text(NextElement(s)), "b");
    EXPECT_EQ(ElementNumber(h), 3u); // untouched by the shadow's walk
    EXPECT_EQ(GetElement(s, 2), GetElement(h, 2)); // the same objects

    ULONG s2 = CreateShadowList(s, nullptr); // a shadow of a shadow shadows the list
    EXPECT_EQ(GetRealList(s2), h);
    EXPECT_EQ(DeleteCompleteList(h), 1);
    EXPECT_EQ(DeleteListControlOnly(s), 0);
    EXPECT_EQ(DeleteCompleteList(h), 1);
    EXPECT_EQ(DeleteListControlOnly(s2), 0);
    EXPECT_EQ(DeleteCompleteList(h), 0);
}

TEST(ListShadow, ShadowIsReadOnly) {
    ULONG h = MakeList({"a"});
    ULONG s = CreateShadowList(h, nullptr);
    char x[] = "x";
    AddToFront(s, x);
    AddToEnd(s, x);
    InsertObj(s, x, 1);
    EXPECT_EQ(RemoveFirstObj(s), nullptr);
    EXPECT_EQ(RemoveEndObj(s), nullptr);
    EXPECT_EQ(RemoveObj3(s, 1), nullptr);
    EXPECT_EQ(RemoveObj2(s, GetElement(h, 1)), 0);
    EXPECT_EQ(Contents(h), (Strings{"a"}));
    DeleteListControlOnly(s);
    DeleteCompleteList(h);
}

TEST(ListShadow, EmptyShadowSeesAdditionsOnlyAfterReset) {
    ULONG h = CreateList();
    PVOID first = &h;
    ULONG s = CreateShadowList(h, &first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(ElementNumber(s), 0u);
    AddToEnd(h, Str("a"));
    AddToEnd(h, Str("b"));
    EXPECT_EQ(NextElement(s), nullptr);
    EXPECT_EQ(ListSize(s), 0u);
    EXPECT_EQ(Walk(s), (Strings{"a", "b"}));
    EXPECT_EQ(ListSize(s), 2u);
    DeleteListControlOnly(s);
    DeleteCompleteList(h);
}

TEST(ListShadow, StaleShadowWalksWithItsOldCount) {
    ULONG h = MakeList({"a", "b"});
    PVOID first = nullptr;
    ULONG s = CreateShadowList(h, &first);
    AddToEnd(h, Str("c"));
    AddToFront(h, Str("z"));
    // Until Reset: from its old first element, at most its old count.
    std::vector<std::string> seen{Text(first)};
    for (PVOID p = NextElement(s); p; p = NextElement(s))
        seen.emplace_back(Text(p));
    EXPECT_EQ(seen, (Strings{"a", "b"}));
    EXPECT_EQ(RetrieveEnd(s), GetElement(h, 3)); // its old last element, b
    EXPECT_EQ(Walk(s), (Strings{"z", "a", "b", "c"}));
    DeleteListControlOnly(s);
    DeleteCompleteList(h);
}

TEST(ListShadow, RemovedElementsStayReadableForShadow) {
    ULONG h = MakeList({"a", "b", "c", "d"});
    ULONG s = CreateShadowList(h, nullptr);
    NextElement(s); // on b
    PVOID b = RemoveObj3(h, 2);
    PVOID a = RemoveFirstObj(h);
    // The shadow stands on a removed element and still walks: its objects are the caller's now.
    EXPECT_EQ(ElementNumber(s), 2u);
    // Back to a (removed too), then forward along the list as it now is: c, d, and no further
    // although the shadow's old count was 4.
    EXPECT_STREQ(Text(PrevElement(s)), "a");
    EXPECT_STREQ(Text(NextElement(s)), "c");
    EXPECT_STREQ(Text(NextElement(s)), "d");
    EXPECT_EQ(NextElement(s), nullptr);
    EXPECT_EQ(ElementNumber(s), 3u);
    EXPECT_EQ(Walk(s), (Strings{"c", "d"}));
    free(a);
    free(b);
    EXPECT_EQ(DeleteCompleteList(s), 0);
    EXPECT_EQ(DeleteCompleteList(h), 0);
}

LONG ByText(const void *slot1, const void *slot2) {
    return strcmp(*static_cast<const char *const *>(slot1), *static_cast<const char *const *>(slot2));
}

TEST(ListShadow, SortingAShadowSortsItsList) {
    ULONG h = MakeList({"c", "a", "b"});
    ULONG s1 = CreateShadowList(h, nullptr);
    ULONG s2 = CreateShadowList(h, nullptr);
    SortList(s1, ByText);
    EXPECT_EQ(ElementNumber(s1), 3u);
    EXPECT_EQ(Contents(h), (Strings{"a", "b", "c"}));
    EXPECT_STREQ(Text(GetElement(s2, 1)), "a"); // seen at once, without Reset
    DeleteListControlOnly(s1);
    DeleteListControlOnly(s2);
    DeleteCompleteList(h);
}

TEST(ListClone, IndependentSequenceSharedObjects) {
    ULONG h = MakeList({"a", "b"});
    ULONG c = CreateCloneList(h);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(ElementNumber(c), 1u);
    EXPECT_EQ(GetRealList(c), c);
    PVOID a = RemoveFirstObj(h);
    EXPECT_EQ(Walk(c), (Strings{"a", "b"}));
    EXPECT_EQ(GetElement(c, 2), GetElement(h, 1));
    char x[] = "x";
    AddToEnd(c, x);
    EXPECT_EQ(ListSize(c), 2u);
    EXPECT_EQ(DeleteCloneList(c), 0);
    EXPECT_STREQ(Text(a), "a"); // objects survive the clone
    free(a);
    EXPECT_EQ(Contents(h), (Strings{"b"}));
    DeleteCompleteList(h);
}

TEST(ListClone, CloneOfShadowAndShadowOfClone) {
    ULONG h = MakeList({"a", "b"});
    ULONG s = CreateShadowList(h, nullptr);
    AddToEnd(h, Str("c"));
    ULONG c = CreateCloneList(s); // the list as it is now, not the shadow's old view
    EXPECT_EQ(Contents(c), (Strings{"a", "b", "c"}));
    DeleteListControlOnly(s);

    ULONG cs = CreateShadowList(c, nullptr);
    EXPECT_EQ(GetRealList(cs), c);
    EXPECT_EQ(DeleteCloneList(c), 1); // left in place as an ordinary list
    EXPECT_EQ(Walk(cs), (Strings{"a", "b", "c"}));
    DeleteListControlOnly(cs);
    EXPECT_EQ(DeleteCloneList(c), 0);
    EXPECT_EQ(DeleteCompleteList(h), 0);
}

TEST(ListClone, DeleteCompleteListOnCloneKeepsObjects) {
    ULONG h = MakeList({"a"});
    ULONG c = CreateCloneList(h);
    EXPECT_EQ(DeleteCompleteList(c), 0);
    EXPECT_EQ(Walk(h), (Strings{"a"}));
    DeleteCompleteList(h);
}

// Random changes to a list while several shadows stand on it: walking a shadow never reaches
// freed memory and yields only objects that were in the list at some time; after Reset each
// shadow sees the list exactly.
TEST(ListShadow, RandomChangesUnderOpenShadows) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        ULONG h = CreateList();
        std::vector<std::unique_ptr<int>> everything; // objects live for the whole run
        std::set<PVOID> known;
        auto object = [&] {
            everything.push_back(std::make_unique<int>(static_cast<int>(everything.size())));
            known.insert(everything.back().get());
            return everything.back().get();
        };
        for (int i = 0; i < 10; ++i)
            AddToEnd(h, object());
        std::vector<ULONG> shadows;
        for (int step = 0; step < 500; ++step) {
            switch (rng() % 9) {
            case 0: if (shadows.size() < 4) shadows.push_back(CreateShadowList(h, nullptr)); break;
            case 1:
                if (!shadows.empty()) {
                    ASSERT_EQ(DeleteListControlOnly(shadows.back()), 0);
                    shadows.pop_back();
                }
                break;
            case 2: AddToFront(h, object()); break;
            case 3: InsertObj(h, object(), rng() % (ListSize(h) + 2)); break;
            case 4: RemoveFirstObj(h); break;
            case 5: RemoveEndObj(h); break;
            case 6: RemoveObj3(h, rng() % (ListSize(h) + 2)); break;
            default:
                for (ULONG s : shadows) {
                    PVOID p = (rng() % 3) ? NextElement(s) : PrevElement(s);
                    if (p) {
                        ASSERT_TRUE(known.count(p));
                    }
                    ASSERT_LE(ElementNumber(s), ListSize(s));
                }
            }
        }
        for (ULONG s : shadows) {
            Reset(s);
            for (ULONG pos = 1; pos <= ListSize(h); ++pos)
                ASSERT_EQ(GetElement(s, pos), GetElement(h, pos));
            ASSERT_EQ(ListSize(s), ListSize(h));
            DeleteListControlOnly(s);
        }
        ASSERT_EQ(DeleteListControlOnly(h), 0);
    }
}

} // namespace
