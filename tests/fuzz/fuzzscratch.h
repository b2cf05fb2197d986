// fuzzscratch.h - a scratch file for fuzz targets whose code under test reads files by name.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <utility>
#include <unistd.h>

namespace qvfuzz {

void RemoveScratchDir();

// A directory made once per run, memory-backed when /dev/shm can be used; removed at exit.
inline const std::string &ScratchDir() {
  // Never destroyed, so that the removal at exit can still read it.
  static const std::string *dir = [] {
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/qvfuzz.XXXXXX" : "/tmp/qvfuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit(RemoveScratchDir);
    return new std::string(pattern);
  }();
  return *dir;
}

// Removes the scratch directory at the end of a run.
inline void RemoveScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDir(), ignored);
}

// The path of name in the scratch directory.
inline std::string ScratchPath(const char *name) { return ScratchDir() + "/" + name; }

// Replaces the scratch file name with exactly size bytes of data; returns its path.
inline std::string WriteScratch(const char *name, const void *data, std::size_t size) {
  const std::string path = ScratchPath(name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  const char *bytes = static_cast<const char *>(data);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return path;
}

// Writes the files of a fuzzed document: text is cut at each line "=====" into the parts for
// names, in order; names without a part get empty files.
template <std::size_t N>
inline void WriteParts(const char *const (&names)[N], const std::string &text) {
  static const std::string separator = "\n=====\n";
  std::size_t start = 0;
  for (const char *name : names) {
    const std::size_t end = start > text.size() ? std::string::npos : text.find(separator, start);
    const std::string part = start > text.size() ? std::string() : text.substr(start, end - start);
    WriteScratch(name, part.data(), part.size());
    start = end == std::string::npos ? text.size() + 1 : end + separator.size();
  }
}

// Points the port names at scratch files, so that a document naming LPT1 or COM1 never reaches
// a real printer or serial line.
inline void RedirectPorts() {
  static const bool done = [] {
    for (const char *port : {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"})
      setenv(port, ScratchPath(port).c_str(), 1);
    return true;
  }();
  (void)done;
}

// The input cut at its first newline: a name (up to a NUL) and the rest.
inline std::pair<std::string, std::string> SplitFirstLine(const std::uint8_t *data, std::size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::size_t newline = input.find('\n');
  std::string name = input.substr(0, newline);
  name = name.substr(0, name.find('\0'));
  return {name, newline == std::string::npos ? std::string() : input.substr(newline + 1)};
}

// Stops the run when a property of the code under test does not hold.
inline void Expect(bool condition) {
  if (!condition) std::abort();
}

} // namespace qvfuzz
