// listtest.h - helpers for the List library tests: owned test objects and list contents.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "listhndl/listhndl.h"

// A malloc'd string object, as callers put them into lists.
inline PVOID Str(const char *text) { return strdup(text); }

inline const char *Text(PVOID p) { return p ? static_cast<const char *>(p) : "(null)"; }

// The objects of a list from its first to its last, read through a private shadow so that
// the list's own cursor is not moved.
inline std::vector<std::string> Contents(ULONG hList) {
    std::vector<std::string> out;
    PVOID first = nullptr;
    ULONG hShadow = CreateShadowList(hList, &first);
    for (PVOID p = first; p; p = NextElement(hShadow))
        out.emplace_back(Text(p));
    DeleteListControlOnly(hShadow);
    return out;
}

// The objects reached by walking hList itself from Reset.
inline std::vector<std::string> Walk(ULONG hList) {
    std::vector<std::string> out;
    for (PVOID p = Reset(hList); p; p = NextElement(hList))
        out.emplace_back(Text(p));
    return out;
}

// A list of malloc'd strings, in order.
inline ULONG MakeList(std::initializer_list<const char *> texts) {
    ULONG hList = CreateList();
    for (const char *t : texts)
        AddToEnd(hList, Str(t));
    return hList;
}

using Strings = std::vector<std::string>;
