// Documented behaviour of the List library, case by case.
#include <gtest/gtest.h>

#include <vector>

#include "tests/listhndl/listtest.h"

namespace {

// The tests build lists by handle, drive one group of calls and compare the results with literal
// values. The state they check is the sequence, the size and a 1-based cursor that is 0 on an
// empty list. Contents reads the sequence through a shadow and leaves the list's own cursor alone,
// while Walk resets and moves it, so the choice between them matters wherever a cursor check
// follows. Lists of heap strings end with DeleteCompleteList, which frees the objects still in
// them; an object taken out by a Remove call belongs to the test, which has to free it.
TEST(ListWalk, EmptyListGivesNullAndNoPosition) {
    ULONG h = CreateList();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Reset(h), nullptr);
    EXPECT_EQ(NextElement(h), nullptr);
    EXPECT_EQ(PrevElement(h), nullptr);
    EXPECT_EQ(RetrieveEnd(h), nullptr);
    EXPECT_EQ(ElementNumber(h), 0u);
    EXPECT_EQ(ListSize(h), 0u);
    EXPECT_EQ(DeleteCompleteList(h), 0);
}

// NextElement returns null at the end without moving the cursor, so after the walk it still stands
// on c at 3 and one step back gives b at 2. PrevElement behaves the same way at the front: null,
// and the cursor stays at 1.
TEST(ListWalk, WalkEndsOnLastElement) {
    ULONG h = MakeList({"a", "b", "c"});
    EXPECT_EQ(Walk(h), (Strings{"a", "b", "c"}));
    EXPECT_EQ(ElementNumber(h), 3u);
    EXPECT_STREQ(Text(PrevElement(h)), "b");
    EXPECT_EQ(ElementNumber(h), 2u);
    Reset(h);
    EXPECT_EQ(PrevElement(h), nullptr);
    EXPECT_EQ(ElementNumber(h), 1u);
    DeleteCompleteList(h);
}

TEST(ListWalk, PositionalReadsTreatZeroAsOne) {
    ULONG h = MakeList({"a", "b", "c"});
    struct Case { ULONG position; const char *expected; } cases[] = {
        {0, "a"}, {1, "a"}, {2, "b"}, {3, "c"}, {4, nullptr}, {0xFFFFFFFFu, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // The cursor stands at 2, 2, 2, 3, 3 and 2 when the six cases call GetElement, so a read
        // that reset it to 1 would show in each of them.
        NextElement(h); // GetElement leaves the cursor where it is
        ULONG before = ElementNumber(h);
        PVOID got = GetElement(h, c.position);
        EXPECT_EQ(ElementNumber(h), before);
        if (c.expected) EXPECT_STREQ(Text(got), c.expected); else EXPECT_EQ(got, nullptr);

        got = ResetToPos(h, c.position);
        if (c.expected) {
            EXPECT_STREQ(Text(got), c.expected);
            // Position 0 lands on the first element, so the cursor reads 1; a cursor of 0 is kept
            // for the empty list.
            EXPECT_EQ(ElementNumber(h), c.position == 0 ? 1u : c.position);
        } else {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(ElementNumber(h), 1u); // left where Reset put it
        }
    }
    DeleteCompleteList(h);
}

TEST(ListWalk, WalkListLeavesCursorAlone) {
    ULONG h = MakeList({"a", "b", "c"});
    ResetToPos(h, 2);
    Strings seen;
    // WalkList keeps its place in this variable instead of in the list. Null asks for the first
    // object, and later calls go on from what the call before left here.
    PVOID walk = nullptr;
    for (PVOID p = WalkList(h, &walk); p; p = WalkList(h, &walk))
        seen.emplace_back(Text(p));
    EXPECT_EQ(seen, (Strings{"a", "b", "c"}));
    EXPECT_EQ(ElementNumber(h), 2u);
    EXPECT_EQ(WalkList(h, &walk), nullptr); // stays at the end
    // Cleared so that the next calls ask for a first object and do not go on from the place
    // reached in h.
    walk = nullptr;
    ULONG empty = CreateList();
    EXPECT_EQ(WalkList(empty, &walk), nullptr);
    EXPECT_EQ(WalkList(0, &walk), nullptr);
    EXPECT_EQ(WalkList(h, nullptr), nullptr);
    DeleteCompleteList(empty);
    DeleteCompleteList(h);
}

// The cursor stays with its object, not with its number. Standing on b at 2, an object added in
// front makes b number 3. After the step back to a at 2, an object added at the end changes
// nothing before it, so the cursor stays 2.
TEST(ListAdd, AddToFrontKeepsCurrentObject) {
    ULONG h = MakeList({"a", "b"});
    Reset(h);
    NextElement(h);
    AddToFront(h, Str("z"));
    EXPECT_EQ(ElementNumber(h), 3u);
    EXPECT_STREQ(Text(PrevElement(h)), "a"); // still on b: one back is a
    AddToEnd(h, Str("c"));
    EXPECT_EQ(ElementNumber(h), 2u);
    EXPECT_EQ(Contents(h), (Strings{"z", "a", "b", "c"}));
    DeleteCompleteList(h);
}

TEST(ListAdd, FirstAddMakesElementCurrent) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        ULONG h = CreateList();
        if (how == 0) AddToFront(h, Str("x"));
        if (how == 1) AddToEnd(h, Str("x"));
        // Position 5 is far past the end of an empty list, and the object still goes in as element
        // 1.
        if (how == 2) InsertObj(h, Str("x"), 5);
        EXPECT_EQ(ElementNumber(h), 1u);
        EXPECT_EQ(ListSize(h), 1u);
        EXPECT_STREQ(Text(RetrieveEnd(h)), "x");
        DeleteCompleteList(h);
    }
}

// An insert after position p raises a cursor above p by one and leaves other cursors alone. With p
// = 2, cursor 3 becomes 4 because c moves up, while cursor 2 stays on b. Position 0 counts as 1,
// and a position at or past the end appends.
TEST(ListAdd, InsertObjPlacesAfterPosition) {
    struct Case {
        ULONG position;
        Strings expected;
        ULONG cursorBefore, cursorAfter;
    } cases[] = {
        {0, {"a", "n", "b", "c"}, 1, 1},
        {1, {"a", "n", "b", "c"}, 2, 3},
        {2, {"a", "b", "n", "c"}, 3, 4},
        {2, {"a", "b", "n", "c"}, 2, 2},
        {3, {"a", "b", "c", "n"}, 3, 3},
        {9, {"a", "b", "c", "n"}, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        ULONG h = MakeList({"a", "b", "c"});
        ResetToPos(h, c.cursorBefore);
        InsertObj(h, Str("n"), c.position);
        // Contents is needed here: Walk would leave the cursor on the last element and spoil the
        // ElementNumber check that follows.
        EXPECT_EQ(Contents(h), c.expected);
        EXPECT_EQ(ElementNumber(h), c.cursorAfter);
        EXPECT_EQ(ListSize(h), 4u);
        DeleteCompleteList(h);
    }
}

// The inserts give a b n c and then a b n c m. Stepping back from c must meet n, and from m must
// meet c, which a forward walk alone would not prove.
TEST(ListAdd, InsertAtTwoIsReachedBackwardsAndAtThreeIsTheEnd) {
    ULONG h = MakeList({"a", "b", "c"});
    InsertObj(h, Str("n"), 2);
    ResetToPos(h, 4);
    EXPECT_STREQ(Text(PrevElement(h)), "n");
    InsertObj(h, Str("m"), 4);
    EXPECT_STREQ(Text(RetrieveEnd(h)), "m");
    EXPECT_STREQ(Text(ResetToPos(h, 5)), "m");
    EXPECT_STREQ(Text(PrevElement(h)), "c");
    DeleteCompleteList(h);
}

// InsertObj checks its object and leaves the size at 1, whereas AddToEnd takes a null object in.
TEST(ListAdd, InsertObjRefusesNullObject) {
    ULONG h = MakeList({"a"});
    InsertObj(h, nullptr, 1);
    EXPECT_EQ(ListSize(h), 1u);
    DeleteCompleteList(h);
}

TEST(ListRemove, CursorFollowsRemovalRules) {
    // Remove position `removed` of [a b c d] while `cursor` is current.
    struct Case {
        ULONG cursor, removed;
        ULONG cursorAfter;
        const char *currentAfter;
    } cases[] = {
        {2, 2, 2, "c"}, // middle: successor, same position
        {4, 4, 3, "c"}, // last: predecessor
        {1, 1, 1, "b"}, // first: successor at 1
        {3, 1, 2, "c"}, // before the cursor: renumbered
        {2, 4, 2, "b"}, // after the cursor: unchanged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor << "/" << c.removed);
        ULONG h = MakeList({"a", "b", "c", "d"});
        ResetToPos(h, c.cursor);
        // RemoveObj3 hands the object back without freeing it. The three that stay in the list are
        // freed with it below.
        free(RemoveObj3(h, c.removed));
        EXPECT_EQ(ElementNumber(h), c.cursorAfter);
        // Reading by the cursor's own number shows which object is current without moving the
        // cursor.
        EXPECT_STREQ(Text(GetElement(h, ElementNumber(h))), c.currentAfter);
        EXPECT_EQ(ListSize(h), 3u);
        DeleteCompleteList(h);
    }
}

// A list that has been emptied behaves like a new one: the cursor is 0, removals give null, and
// the next object added becomes current at 1.
TEST(ListRemove, RemovingOnlyElementEmptiesList) {
    ULONG h = MakeList({"a"});
    free(RemoveFirstObj(h));
    EXPECT_EQ(ElementNumber(h), 0u);
    EXPECT_EQ(Reset(h), nullptr);
    EXPECT_EQ(RemoveFirstObj(h), nullptr);
    EXPECT_EQ(RemoveEndObj(h), nullptr);
    AddToEnd(h, Str("b"));
    EXPECT_EQ(ElementNumber(h), 1u);
    EXPECT_EQ(Walk(h), (Strings{"b"}));
    DeleteCompleteList(h);
}

TEST(ListRemove, EndsAndPositions) {
    ULONG h = MakeList({"a", "b", "c"});
    PVOID first = RemoveFirstObj(h);
    PVOID last = RemoveEndObj(h);
    // The strings are read after they have left the list, which works because removal passes them
    // to the caller unfreed.
    EXPECT_STREQ(Text(first), "a");
    EXPECT_STREQ(Text(last), "c");
    free(first);
    free(last);
    EXPECT_EQ(Contents(h), (Strings{"b"}));
    // Only b is left, so position 2 is past the end and nothing is removed.
    EXPECT_EQ(RemoveObj3(h, 2), nullptr);
    DeleteCompleteList(h);
}

// Removing the last element must also move the list's end back to b, or the append of d would not
// follow b.
TEST(ListRemove, RemoveLastByPositionThenAppend) {
    ULONG h = MakeList({"a", "b", "c"});
    Reset(h);
    free(RemoveObj3(h, 3));
    EXPECT_STREQ(Text(RetrieveEnd(h)), "b");
    EXPECT_EQ(ElementNumber(h), 1u);
    AddToEnd(h, Str("d"));
    EXPECT_EQ(Walk(h), (Strings{"a", "b", "d"}));
    // Walk left the cursor on d at 3, so the step back has to reach b and not the removed c.
    EXPECT_STREQ(Text(PrevElement(h)), "b");
    DeleteCompleteList(h);
}

TEST(ListRemove, RemoveObj2ByPointer) {
    ULONG h = MakeList({"a", "b"});
    char other[] = "b";
    EXPECT_EQ(RemoveObj2(h, other), 0); // an equal text is not the same object
    EXPECT_EQ(Contents(h), (Strings{"a", "b"}));
    // The pointer is fetched first because RemoveObj2 returns only 1 or 0, and the test still has
    // to free the object.
    PVOID b = GetElement(h, 2);
    EXPECT_EQ(RemoveObj2(h, b), 1);
    free(b);
    EXPECT_EQ(Contents(h), (Strings{"a"}));
    DeleteCompleteList(h);
}

// A nonzero result is a match and ends up as the return value of RemoveObj. With 7 it is plain
// that the callback's own value comes through, which 1 could not tell from a simple yes.
LONG SevenForB(PVOID key, PVOID object) {
    EXPECT_STREQ(Text(key), "key"); // the key comes first
    return strcmp(Text(object), "b") == 0 ? 7 : 0;
}
LONG NeverMatches(PVOID, PVOID) { return 0; }

TEST(ListRemove, RemoveObjReturnsComparisonValue) {
    ULONG h = MakeList({"a", "b", "c"});
    char key[] = "key";
    PVOID b = GetElement(h, 2);
    EXPECT_EQ(RemoveObj(h, key, SevenForB), 7);
    free(b);
    EXPECT_EQ(Contents(h), (Strings{"a", "c"}));
    EXPECT_EQ(RemoveObj(h, key, NeverMatches), 0);
    // Without a comparison function nothing can match: the result is 0 and both objects stay.
    EXPECT_EQ(RemoveObj(h, key, nullptr), 0);
    EXPECT_EQ(ListSize(h), 2u);
    DeleteCompleteList(h);
}

// SevenForB would match b at position 3, but the search ends at the null object at 2, so the
// result is 0 and all three elements stay.
TEST(ListRemove, RemoveObjStopsAtNullObject) {
    ULONG h = CreateList();
    AddToEnd(h, Str("a"));
    AddToEnd(h, nullptr); // the adding operations do not check
    AddToEnd(h, Str("b"));
    char key[] = "key";
    EXPECT_EQ(RemoveObj(h, key, SevenForB), 0);
    EXPECT_EQ(ListSize(h), 3u);
    EXPECT_EQ(DeleteCompleteList(h), 0); // the null object is skipped when freeing
}

TEST(ListHandles, ZeroAndStaleHandlesAreHarmless) {
    EXPECT_EQ(DeleteCompleteList(0), 0);
    EXPECT_EQ(DeleteListControlOnly(0), 0);
    EXPECT_EQ(DeleteCloneList(0), 1);
    EXPECT_EQ(CreateShadowList(0, nullptr), 0u);
    EXPECT_EQ(CreateCloneList(0), 0u);
    EXPECT_EQ(GetRealList(0), 0u);

    ULONG h = MakeList({"a"});
    // From here on h is the handle of a deleted list and serves as a stale one.
    EXPECT_EQ(DeleteCompleteList(h), 0);
    ULONG stale[] = {0, h, 0x12345678u, 0xFFFFFFFFu};
    for (ULONG s : stale) {
        SCOPED_TRACE(s);
        AddToFront(s, nullptr);
        AddToEnd(s, nullptr);
        // The address of h serves as a non-null object: InsertObj refuses null for its own sake,
        // so null would not show that the handle is what stops the call.
        InsertObj(s, &h, 1);
        EXPECT_EQ(RemoveFirstObj(s), nullptr);
        EXPECT_EQ(RemoveEndObj(s), nullptr);
        EXPECT_EQ(RemoveObj2(s, &h), 0);
        EXPECT_EQ(RemoveObj3(s, 1), nullptr);
        EXPECT_EQ(Reset(s), nullptr);
        EXPECT_EQ(ResetToPos(s, 1), nullptr);
        EXPECT_EQ(NextElement(s), nullptr);
        EXPECT_EQ(PrevElement(s), nullptr);
        EXPECT_EQ(GetElement(s, 1), nullptr);
        EXPECT_EQ(RetrieveEnd(s), nullptr);
        EXPECT_EQ(ListSize(s), 0u);
        EXPECT_EQ(ElementNumber(s), 0u);
        SortList(s, nullptr);
        MergeLists(s, s, FRONT_TO_END);
    }
    // A new list may reuse the slot, but never the old handle: through many reuses of one
    // slot, every handle of a deleted list still stands for nothing while a new list is live.
    static char item[] = "x";
    // Grows by one handle a round, so the last of the 600 rounds checks 600 old handles against
    // the one live list.
    std::vector<ULONG> deleted = {h};
    for (int round = 0; round < 600; ++round) {
        ULONG again = CreateList();
        ASSERT_NE(again, 0u);
        AddToEnd(again, item);
        for (ULONG old : deleted) {
            ASSERT_NE(again, old) << "round " << round;
            ASSERT_EQ(ListSize(old), 0u) << "round " << round;
            ASSERT_EQ(Reset(old), nullptr) << "round " << round;
        }
        EXPECT_EQ(ListSize(again), 1u);
        // The item is a static array, so only the list itself may be released; DeleteCompleteList
        // would pass the array to free.
        EXPECT_EQ(DeleteListControlOnly(again), 0);
        deleted.push_back(again);
    }
}

// The arguments point to slots that hold the object pointers, as with qsort on an array of
// pointers. That takes one more dereference than in the RemoveObj callbacks, which get the object
// itself.
LONG ByText(const void *slot1, const void *slot2) {
    return strcmp(*static_cast<const char *const *>(slot1), *static_cast<const char *const *>(slot2));
}

// Sorting puts the cursor on the last element wherever it stood before, here from 1 to 3. On an
// empty list it stays 0.
TEST(ListSort, SortsObjectsAndLeavesCursorAtEnd) {
    ULONG h = MakeList({"b", "a", "c"});
    SortList(h, ByText);
    EXPECT_EQ(ElementNumber(h), 3u);
    EXPECT_EQ(Walk(h), (Strings{"a", "b", "c"}));
    DeleteCompleteList(h);

    ULONG empty = CreateList();
    SortList(empty, ByText);
    EXPECT_EQ(ElementNumber(empty), 0u);
    EXPECT_EQ(ListSize(empty), 0u);
    DeleteCompleteList(empty);
}

TEST(ListSort, LargeListSortsInOrder) {
    ULONG h = CreateList();
    for (int i = 0; i < 1000; ++i) {
        char text[16];
        // 7919 and 1000 share no factor, so each number from 0 to 999 comes up once, out of order:
        // i = 1 gives 00919, i = 2 gives 00838. The zero padding makes text order equal to number
        // order.
        snprintf(text, sizeof text, "%05d", (i * 7919) % 1000);
        AddToEnd(h, Str(text));
    }
    SortList(h, ByText);
    Strings walked = Walk(h);
    ASSERT_EQ(walked.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    DeleteCompleteList(h);
}

// Returns -1, 0 or 1 without looking at its arguments. The static state moves on with each call,
// so the same pair can compare differently the next time.
LONG Chaotic(const void *, const void *) {
    static unsigned state = 1;
    state = state * 1103515245u + 12345u;
    return static_cast<LONG>(state >> 16) % 3 - 1;
}

TEST(ListSort, InconsistentComparisonKeepsEveryObject) {
    ULONG h = CreateList();
    for (int i = 0; i < 300; ++i)
        AddToEnd(h, Str(std::to_string(i).c_str()));
    SortList(h, Chaotic);
    Strings walked = Walk(h);
    // The order such a sort leaves is not defined, so both sides are put into text order and only
    // the set of objects is compared. A lost or doubled object would still show.
    std::sort(walked.begin(), walked.end());
    Strings expected;
    for (int i = 0; i < 300; ++i)
        expected.push_back(std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walked, expected);
    DeleteCompleteList(h);
}

// Objects move one at a time: the first word of the order says which end of the source gives, the
// second which end of the target takes. FRONT_TO_FRONT puts 1 before 3 and then 2 before 1, giving
// 2 1 3, so the source comes out reversed.
TEST(ListMerge, FourOrders) {
    struct Case { MergeOrderOptions order; Strings expected; } cases[] = {
        {FRONT_TO_FRONT, {"2", "1", "3"}},
        {END_TO_FRONT, {"1", "2", "3"}},
        {FRONT_TO_END, {"3", "1", "2"}},
        {END_TO_END, {"3", "2", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        ULONG target = MakeList({"3"});
        ULONG source = MakeList({"1", "2"});
        MergeLists(target, source, c.order);
        EXPECT_EQ(Walk(target), c.expected);
        EXPECT_EQ(ListSize(source), 0u); // the source handle is gone
        EXPECT_EQ(DeleteCompleteList(target), 0);
    }
}

// Merging follows the rules for single adds. Two objects added in front of x y move the cursor on
// y from 2 to 4, and in an empty target the first object to arrive becomes current. The source
// handles are not kept, since the merge uses them up.
TEST(ListMerge, TargetCursorFollowsAddingRules) {
    ULONG target = MakeList({"x", "y"});
    ResetToPos(target, 2);
    MergeLists(target, MakeList({"1", "2"}), FRONT_TO_FRONT);
    EXPECT_EQ(ElementNumber(target), 4u);
    EXPECT_STREQ(Text(GetElement(target, 4)), "y");
    DeleteCompleteList(target);

    ULONG empty = CreateList();
    MergeLists(empty, MakeList({"1", "2"}), FRONT_TO_END);
    EXPECT_EQ(ElementNumber(empty), 1u);
    EXPECT_EQ(Walk(empty), (Strings{"1", "2"}));
    DeleteCompleteList(empty);
}

TEST(ListMerge, RefusedMergesKeepTheSource) {
    ULONG list = MakeList({"1", "2"});
    MergeLists(list, list, FRONT_TO_END); // into itself
    EXPECT_EQ(Contents(list), (Strings{"1", "2"}));

    ULONG target = MakeList({"3"});
    // An order value the library does not accept leaves both lists as they were.
    MergeLists(target, list, static_cast<MergeOrderOptions>(4));
    EXPECT_EQ(Contents(list), (Strings{"1", "2"}));
    EXPECT_EQ(Contents(target), (Strings{"3"}));

    ULONG shadow = CreateShadowList(target, nullptr);
    MergeLists(shadow, list, FRONT_TO_END); // a shadow cannot take objects
    EXPECT_EQ(Contents(list), (Strings{"1", "2"}));
    EXPECT_EQ(Contents(target), (Strings{"3"}));
    // The shadow has to be closed before target is deleted below, because an open one makes
    // DeleteCompleteList refuse.
    DeleteListControlOnly(shadow);

    MergeLists(0, list, FRONT_TO_END);
    MergeLists(target, 0, FRONT_TO_END);
    EXPECT_EQ(ListSize(list), 2u);
    DeleteCompleteList(list);
    DeleteCompleteList(target);
}

// A shadow has no objects of its own to give, so the target gains nothing. An open shadow would
// make the deletion of its list return 1, so the 0 shows that the merge closed it.
TEST(ListMerge, ShadowSourceIsOnlyReleased) {
    ULONG target = MakeList({"3"});
    ULONG list = MakeList({"1"});
    ULONG shadow = CreateShadowList(list, nullptr);
    MergeLists(target, shadow, FRONT_TO_END);
    EXPECT_EQ(Contents(target), (Strings{"3"}));
    EXPECT_EQ(DeleteCompleteList(list), 0); // the shadow was closed
    DeleteCompleteList(target);
}

TEST(ListMerge, SourceWithOpenShadowStaysEmpty) {
    ULONG target = CreateList();
    ULONG source = MakeList({"1", "2"});
    PVOID first = nullptr;
    ULONG shadow = CreateShadowList(source, &first);
    MergeLists(target, source, FRONT_TO_END);
    EXPECT_EQ(ListSize(source), 0u);
    EXPECT_EQ(Contents(target), (Strings{"1", "2"}));
    // The shadow still walks its old view; after Reset it sees the empty source.
    EXPECT_STREQ(Text(first), "1");
    // The shadow reads strings that now belong to target, so target may be deleted only after
    // these steps.
    EXPECT_STREQ(Text(NextElement(shadow)), "2");
    EXPECT_EQ(Reset(shadow), nullptr);
    // The shadow goes first, as source cannot be deleted while one is open on it.
    EXPECT_EQ(DeleteListControlOnly(shadow), 0);
    EXPECT_EQ(DeleteListControlOnly(source), 0);
    DeleteCompleteList(target);
}

// Deletion returns 1 while a shadow is open and 0 once it is closed. A refused deletion must
// change nothing, so both handles still walk the full list afterwards.
TEST(ListDelete, OpenShadowBlocksDeletion) {
    ULONG h = MakeList({"a", "b"});
    PVOID first = nullptr;
    ULONG shadow = CreateShadowList(h, &first);
    EXPECT_STREQ(Text(first), "a");
    EXPECT_EQ(DeleteCompleteList(h), 1);
    EXPECT_EQ(DeleteListControlOnly(h), 1);
    EXPECT_EQ(Walk(h), (Strings{"a", "b"}));
    EXPECT_EQ(Walk(shadow), (Strings{"a", "b"}));
    EXPECT_EQ(DeleteCompleteList(shadow), 0); // closes the shadow, frees no object
    EXPECT_EQ(Walk(h), (Strings{"a", "b"}));
    EXPECT_EQ(DeleteCompleteList(h), 0);
}

// Releasing only the list leaves the objects to their owner, here two local arrays that must never
// reach free.
TEST(ListDelete, ControlOnlyKeepsObjects) {
    char a[] = "a", b[] = "b";
    ULONG h = CreateList();
    AddToEnd(h, a); // not heap objects: must not be freed
    AddToEnd(h, b);
    EXPECT_EQ(DeleteListControlOnly(h), 0);
    EXPECT_STREQ(a, "a");
}

} // namespace
