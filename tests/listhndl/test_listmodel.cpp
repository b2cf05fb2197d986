// The List library against a trivial reference model (a vector and a cursor position) over
// random sequences of operations. After every step the size, the cursor position and the
// sequence (read through a private shadow) must agree with the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/listhndl/listtest.h"

namespace {

// Objects are malloc'd ints with distinct values; the model holds their pointers.
struct Model {
    // Holds the same pointers as the list under test, so comparisons are by identity. The model
    // never frees them.
    std::vector<int *> items;
    ULONG cursor = 0; // 1-based, 0 when empty

    ULONG size() const { return static_cast<ULONG>(items.size()); }

    // The current object stays current, so its number goes up by one. The size is taken after the
    // insert: 1 means the list was empty and the new object becomes current.
    void AddFront(int *p) {
        items.insert(items.begin(), p);
        cursor = size() == 1 ? 1 : cursor + 1;
    }
    void AddEnd(int *p) {
        items.push_back(p);
        if (size() == 1)
            cursor = 1;
    }
    void Insert(int *p, ULONG position) {
        position = std::max<ULONG>(position, 1);
        // Also covers the empty list, where the size is 0. Position 3 in a list of 3 is an append
        // too.
        if (position >= size()) {
            AddEnd(p);
            return;
        }
        // The 1-based position used as a 0-based index lands just after that element: position 2
        // in a b c is index 2, between b and c.
        items.insert(items.begin() + position, p);
        if (cursor > position)
            ++cursor;
    }
    int *RemoveAt(ULONG position) { // 1-based, must exist
        // Taken before the erase, so that position < n asks whether the removed element had a
        // successor. With 4 elements, removing a current 2 leaves the cursor at 2, and removing a
        // current 4 takes it to 3.
        const ULONG n = size();
        int *p = items[position - 1];
        items.erase(items.begin() + (position - 1));
        if (cursor == position) {
            if (position < n) { /* the successor takes the place */ }
            else if (position > 1) --cursor;
            else cursor = 0;
        } else if (cursor > position) {
            --cursor;
        }
        return p;
    }
    int *At(ULONG position) const {
        position = std::max<ULONG>(position, 1);
        return position <= size() ? items[position - 1] : nullptr;
    }
    int *Reset() {
        cursor = items.empty() ? 0 : 1;
        return At(1);
    }
    int *Next() {
        if (cursor == 0 || cursor >= size()) return nullptr;
        // The cursor counts from 1 and the index from 0, so items[cursor] is already the next
        // element: from cursor 1 it returns index 1 and leaves the cursor at 2.
        return items[cursor++];
    }
    int *Prev() {
        if (cursor <= 1) return nullptr;
        --cursor;
        return items[cursor - 1];
    }
    int *ResetToPos(ULONG position) {
        // Resetting first means that a position past the end leaves the cursor at 1, or at 0 when
        // empty.
        Reset();
        position = std::max<ULONG>(position, 1);
        if (position > size()) return nullptr;
        cursor = position;
        return items[position - 1];
    }
};

// Returns the object pointers and not their values, for comparison with the model by identity. The
// walk stops at the first null, so it suits only lists without null objects.
std::vector<int *> Sequence(ULONG hList) {
    std::vector<int *> out;
    PVOID first = nullptr;
    ULONG hShadow = CreateShadowList(hList, &first);
    EXPECT_NE(hShadow, 0u);
    for (PVOID p = first; p; p = NextElement(hShadow))
        out.push_back(static_cast<int *>(p));
    DeleteListControlOnly(hShadow);
    return out;
}

// Distinct values in a scrambled order, so the sorted result is fully defined.
LONG ByValue(const void *a, const void *b) {
    int x = **static_cast<int *const *>(a), y = **static_cast<int *const *>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

struct ValueKey { int value; };
// The key is the first argument and the object the second. The 3 is what the RemoveObj step
// expects back.
LONG MatchValue(PVOID key, PVOID object) {
    return static_cast<ValueKey *>(key)->value == *static_cast<int *>(object) ? 3 : 0;
}

// Applies each random operation to the list and the model and compares the two. A failed ASSERT
// leaves only this function, so the caller goes on with the next seed.
void RunSequence(unsigned seed, int steps) {
    std::mt19937 rng(seed);
    auto pick = [&](ULONG lo, ULONG hi) { return std::uniform_int_distribution<ULONG>(lo, hi)(rng); };
    int nextValue = 0;
    auto newObject = [&] {
        // Must come from malloc, since objects end in free or DeleteCompleteList. The product
        // below is unsigned and wraps instead of overflowing; the first two values are 0 and
        // 427799.
        int *p = static_cast<int *>(malloc(sizeof(int)));
        *p = static_cast<int>((nextValue++ * 2654435761u) % 1000003u);
        return p;
    };

    ULONG h = CreateList();
    ASSERT_NE(h, 0u);
    Model m;
    for (int step = 0; step < steps; ++step) {
        // The size before the step, from which the cases choose positions and tell whether a
        // removal should yield an object.
        const ULONG n = m.size();
        const ULONG op = pick(0, 15);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << " op " << op);
        switch (op) {
        case 0: { int *p = newObject(); AddToFront(h, p); m.AddFront(p); break; }
        case 1: case 2: { int *p = newObject(); AddToEnd(h, p); m.AddEnd(p); break; }
        // Positions run from 0 to two past the end, so the zero rule and the append rule both come
        // up.
        case 3: { int *p = newObject(); ULONG pos = pick(0, n + 2); InsertObj(h, p, pos); m.Insert(p, pos); break; }
        case 4: {
            PVOID got = RemoveFirstObj(h);
            int *want = n ? m.RemoveAt(1) : nullptr;
            ASSERT_EQ(got, want);
            // On an empty list got is null, which free accepts.
            free(got);
            break;
        }
        case 5: {
            PVOID got = RemoveEndObj(h);
            int *want = n ? m.RemoveAt(n) : nullptr;
            ASSERT_EQ(got, want);
            free(got);
            break;
        }
        case 6: {
            ULONG pos = pick(0, n + 1);
            PVOID got = RemoveObj3(h, pos);
            // RemoveObj3 takes 0 as 1, but RemoveAt needs a position that exists. With n = 0, real
            // is 1 and the expected result is null.
            ULONG real = std::max<ULONG>(pos, 1);
            int *want = real <= n ? m.RemoveAt(real) : nullptr;
            ASSERT_EQ(got, want);
            free(got);
            break;
        }
        case 7: {
            if (n == 0 || pick(0, 3) == 0) {
                // The address of a local cannot be in the list, so the search has to fail.
                int absent = -1;
                ASSERT_EQ(RemoveObj2(h, &absent), 0);
            } else {
                ULONG pos = pick(1, n);
                int *p = m.items[pos - 1];
                ASSERT_EQ(RemoveObj2(h, p), 1);
                m.RemoveAt(pos);
                free(p);
            }
            break;
        }
        case 8: {
            if (n == 0) break;
            ULONG pos = pick(1, n);
            // The key holds a copy of the value, so the match goes through MatchValue. As the
            // values are distinct, only the object at pos can match.
            ValueKey key{*m.items[pos - 1]};
            int *p = m.items[pos - 1];
            ASSERT_EQ(RemoveObj(h, &key, MatchValue), 3);
            m.RemoveAt(pos);
            free(p);
            break;
        }
        case 9: ASSERT_EQ(Reset(h), m.Reset()); break;
        case 10: { ULONG pos = pick(0, n + 1); ASSERT_EQ(ResetToPos(h, pos), m.ResetToPos(pos)); break; }
        case 11: case 12: ASSERT_EQ(NextElement(h), m.Next()); break;
        case 13: ASSERT_EQ(PrevElement(h), m.Prev()); break;
        case 14: {
            ULONG pos = pick(0, n + 1);
            ASSERT_EQ(GetElement(h, pos), m.At(pos));
            ASSERT_EQ(RetrieveEnd(h), n ? m.items.back() : nullptr);
            break;
        }
        case 15: {
            if (pick(0, 4) != 0) break; // sorting now and then keeps the walks interesting
            SortList(h, ByValue);
            std::sort(m.items.begin(), m.items.end(), [](int *a, int *b) { return *a < *b; });
            // SortList leaves the cursor on the last element, which is 0 for an empty list.
            m.cursor = m.size();
            break;
        }
        }
        ASSERT_EQ(ListSize(h), m.size());
        ASSERT_EQ(ElementNumber(h), m.cursor);
        // The size and cursor are compared at each step, the whole sequence at steps 0, 7, 14 and
        // so on, and once more after the loop.
        if (step % 7 == 0) {
            ASSERT_EQ(Sequence(h), m.items);
        }
    }
    ASSERT_EQ(Sequence(h), m.items);
    EXPECT_EQ(DeleteCompleteList(h), 0);
}

TEST(ListModel, RandomSequencesAgreeWithModel) {
    for (unsigned seed = 1; seed <= 200; ++seed)
        RunSequence(seed, 400);
}

TEST(ListModel, CloneKeepsSequenceWhileListChanges) {
    std::mt19937 rng(99);
    ULONG h = CreateList();
    for (int i = 0; i < 50; ++i) {
        int *p = static_cast<int *>(malloc(sizeof(int)));
        *p = i;
        AddToEnd(h, p);
    }
    const std::vector<int *> before = Sequence(h);
    ULONG clone = CreateCloneList(h);
    ASSERT_NE(clone, 0u);
    EXPECT_EQ(ElementNumber(clone), 1u);
    // Reorder and grow the list; every object stays in it, so the clone's pointers stay valid.
    for (int i = 0; i < 200; ++i) {
        if (rng() % 3 == 0) {
            AddToFront(h, calloc(1, sizeof(int)));
        } else if (PVOID p = RemoveObj3(h, rng() % (ListSize(h) + 1))) {
            // The removed object goes back in at a random position, so nothing is freed while the
            // clone still points to it. The + 1 lets the position equal the size and keeps the
            // divisor above zero.
            InsertObj(h, p, rng() % (ListSize(h) + 1));
        }
    }
    EXPECT_EQ(Sequence(clone), before);
    int extra = 0;
    // A local is enough here because the clone must refuse it: its size below has to be 50 still.
    AddToEnd(clone, &extra); // a clone is read-only
    AddToFront(clone, &extra);
    EXPECT_EQ(RemoveFirstObj(clone), nullptr);
    EXPECT_EQ(ListSize(clone), 50u);
    // The clone is released first; the objects belong to h and are freed with it.
    EXPECT_EQ(DeleteCloneList(clone), 0);
    EXPECT_EQ(DeleteCompleteList(h), 0);
}

} // namespace
