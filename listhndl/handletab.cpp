// handletab.cpp - slot table behind the list handles.
//
// A handle is (generation << SlotBits) | slot. Slots are numbered from 1 so that no handle is
// 0. Each slot gives out each of its generations once, so no handle is ever given out twice. The table grows in chunks that never move, so a look-up needs no lock: only giving out
// and releasing slots take the mutex (lists of different threads are created concurrently,
// for instance by the print thread).
#include "listhndl/handletab.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

constexpr ULONG SlotBits = 24;                      // up to 16M lists alive at once
constexpr ULONG SlotMask = (1u << SlotBits) - 1;    // slot part of a handle
constexpr ULONG GenerationMask = 0xFFu;             // generation part, after the shift
constexpr ULONG ChunkSlots = 4096;                  // slots per chunk
constexpr ULONG ChunkCount = (SlotMask + 1) / ChunkSlots;

struct Slot {
    std::atomic<ListHandle *> pRecord{nullptr}; // live record, null when free
    ULONG Generation = 0;                       // bumped on every release (under the mutex)
};

std::atomic<Slot *> Chunks[ChunkCount];   // chunks, allocated on demand and never freed
std::mutex TableLock;                      // guards giving out and releasing slots
std::vector<ULONG> FreeSlots;              // released slot numbers, reused first
ULONG NextUnusedSlot = 1;                  // slot 0 is never used

Slot *SlotOf(ULONG slotNumber) {
    Slot *chunk = Chunks[slotNumber / ChunkSlots].load(std::memory_order_acquire);
    return chunk ? &chunk[slotNumber % ChunkSlots] : nullptr;
}

// Takes a free slot number (0 when none); TableLock must be held.
ULONG TakeSlotNumber() {
    if (!FreeSlots.empty()) {
        ULONG slotNumber = FreeSlots.back();
        FreeSlots.pop_back();
        return slotNumber;
    }
    if (NextUnusedSlot > SlotMask)
        return 0;
    ULONG chunkNumber = NextUnusedSlot / ChunkSlots;
    if (!Chunks[chunkNumber].load(std::memory_order_relaxed)) {
        Slot *chunk = new (std::nothrow) Slot[ChunkSlots];
        if (!chunk)
            return 0;
        Chunks[chunkNumber].store(chunk, std::memory_order_release);
    }
    return NextUnusedSlot++;
}

// Keeps FreeSlots able to hold every slot ever given out, so that releasing never allocates.
bool ReserveRoomForReleases() {
    std::size_t needed = NextUnusedSlot; // slots in use so far, plus the one about to be taken
    if (FreeSlots.capacity() >= needed)
        return true;
    try {
        FreeSlots.reserve(std::max<std::size_t>({needed, 2 * FreeSlots.capacity(), 64}));
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

ULONG RegisterListRecord(ListHandle *pRecord) {
    std::lock_guard<std::mutex> guard(TableLock);
    if (!ReserveRoomForReleases())
        return 0;
    ULONG slotNumber = TakeSlotNumber();
    if (slotNumber == 0)
        return 0;
    Slot *slot = SlotOf(slotNumber);
    ULONG handle = ((slot->Generation & GenerationMask) << SlotBits) | slotNumber;
    pRecord->hSelf = handle;
    slot->pRecord.store(pRecord, std::memory_order_release);
    return handle;
}

ListHandle *LookUpListRecord(ULONG hList) {
    ULONG slotNumber = hList & SlotMask;
    if (slotNumber == 0 || slotNumber > SlotMask)
        return nullptr;
    Slot *slot = SlotOf(slotNumber);
    if (!slot)
        return nullptr;
    ListHandle *pRecord = slot->pRecord.load(std::memory_order_acquire);
    return (pRecord && pRecord->hSelf == hList) ? pRecord : nullptr;
}

void ReleaseListHandle(ULONG hList) {
    std::lock_guard<std::mutex> guard(TableLock);
    ListHandle *pRecord = LookUpListRecord(hList);
    if (!pRecord)
        return;
    ULONG slotNumber = hList & SlotMask;
    Slot *slot = SlotOf(slotNumber);
    slot->pRecord.store(nullptr, std::memory_order_release);
    // A slot whose generations are used up is retired for good: taking it again would hand out
    // an old handle once more, and a stale copy of that handle would reach the new list.
    if (slot->Generation == GenerationMask)
        return;
    slot->Generation++;
    FreeSlots.push_back(slotNumber);
}
