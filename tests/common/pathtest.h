// pathtest.h - helpers for the search path and lookup tests: scratch files and a clean start.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "common/qvpath.h"
#include "common/secfile.h"
#include "listhndl/listhndl.h"
#include "platform/os/os.h"
#include "tests/support/scratch.h"

using qvtest::CrLf;
using qvtest::ScopedCwd;
using qvtest::ScratchDir;

// Forgets the search path and lookup table of an earlier test.
inline void ForgetSearchState() {
    DeleteCompleteList(hQVPath);
    hQVPath = 0;
    pQVPathFile = nullptr;
    DeleteCompleteList(hSecondaryFile);
    hSecondaryFile = 0;
    QvForgetDirectoryCache();
}

// The strings of a list of strings, in order (read without moving its cursor).
inline std::vector<std::string> ListLines(ULONG hList) {
    std::vector<std::string> out;
    PVOID walk = nullptr;
    while (PVOID p = WalkList(hList, &walk))
        out.emplace_back(static_cast<const char *>(p));
    return out;
}

// A QvPathBufferSize-byte buffer with guard bytes after it, to show that nothing writes past.
struct GuardedPath {
    static constexpr unsigned char Guard = 0xA5;
    char bytes[QvPathBufferSize + 16];
    GuardedPath() { std::memset(bytes, Guard, sizeof bytes); }
    PSZ get() { return bytes; }
    bool GuardIntact() const {
        for (std::size_t i = QvPathBufferSize; i < sizeof bytes; ++i)
            if (static_cast<unsigned char>(bytes[i]) != Guard) return false;
        return true;
    }
};

// A directory under root whose path is at least length bytes long; returns its path with "/".
inline std::string DeepDirectory(const ScratchDir &root, std::size_t length) {
    std::string relative;
    while (root.path().size() + 1 + relative.size() < length)
        relative += "deep-directory-name/";
    std::filesystem::create_directories(root / relative);
    return root / relative;
}
