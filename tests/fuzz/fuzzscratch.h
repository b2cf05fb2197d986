// fuzzscratch.h - a scratch file for fuzz targets whose code under test reads files by name.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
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

// Stops the run when a property of the code under test does not hold.
inline void Expect(bool condition) {
  if (!condition) std::abort();
}

} // namespace qvfuzz
