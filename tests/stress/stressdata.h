// stressdata.h - what the stress tests share: large files written in pieces, peak memory,
// and running a console program quietly (scratch directories: tests/platform/os/scratchdir.h).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/platform/os/scratchdir.h"

namespace stress {

// Writes a file from pieces: next() is called until it returns false, appending to piece.
inline void WriteFile(const std::string &path, const std::function<bool(std::string &)> &next) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string piece;
  for (bool more = true; more;) {
    piece.clear();
    more = next(piece);
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
}

inline void WriteFile(const std::string &path, const std::string &bytes) {
  WriteFile(path, [&](std::string &piece) {
    piece = bytes;
    return false;
  });
}

inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The process's peak resident set so far, in KiB (VmHWM), or 0 when it cannot be read.
inline long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// True when memory figures mean something: sanitizers keep freed memory in quarantine.
constexpr bool MemoryIsMeasurable() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

// Runs a console program's main with its standard output sent to /dev/null.
inline int RunQuietly(int (*programMain)(int, char **), std::vector<std::string> args) {
  std::vector<char *> argv;
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  std::FILE *sink = std::fopen("/dev/null", "w");
  if (sink != nullptr) dup2(fileno(sink), STDOUT_FILENO);
  const int rc = programMain(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  if (saved >= 0) {
    dup2(saved, STDOUT_FILENO);
    close(saved);
  }
  if (sink != nullptr) std::fclose(sink);
  return rc;
}

} // namespace stress
