// handletab.h - the table that turns 32-bit list handles into control records.
//
// Records live at 64-bit addresses, but handles are stored in 32-bit fields of other records,
// so a handle is a slot number plus a small generation count. A handle of a deleted list no
// longer matches its slot and resolves to null, like the handle 0.
#pragma once

#include "listhndl/listhndl.h"

// Gives pRecord a new handle and stores it in pRecord->hSelf; 0 when the table is full or out
// of memory. The table does not own the record.
ULONG RegisterListRecord(ListHandle *pRecord);

// The record a handle stands for; null for 0, a released handle or one never given out.
ListHandle *LookUpListRecord(ULONG hList);

// Frees the handle's slot for reuse; the caller frees the record. Unknown handles are ignored.
void ReleaseListHandle(ULONG hList);
