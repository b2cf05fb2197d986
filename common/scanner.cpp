// scanner.cpp - reads a source file up to the start line of a named node.
#include "common/scanner.h"

#include <cstdlib>
#include <string>

#include "platform/os/chartext.h"

namespace {

constexpr char StartKeyOpen[] = ";start("; // a start line, up to the node's name

} // namespace

PSZ NodeScanner(PCSZ NodeName, PFILEBUFFERINFO pFBI) {
    if (!NodeName || !pFBI)
        return nullptr;
    // The ')' belongs to the key, so that Set does not stop at the start line of Setup.
    const std::string key = std::string(StartKeyOpen) + NodeName + ")";
    while (!FBDone(pFBI)) {
        PSZ pLine = GetNextLine(pFBI, nullptr);
        if (!pLine)
            continue; // no memory for this line: the reader has moved past it
        if (QvAsciiNCaseCmp(pLine, key.c_str(), key.size()) == 0)
            return pLine;
        std::free(pLine);
    }
    return nullptr;
}
