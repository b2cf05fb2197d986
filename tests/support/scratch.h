// scratch.h - files for tests and benchmarks: private folders under /tmp, whole files written
// and read as bytes, CR LF text, and settings held for the life of an object.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qvtest {

// A new private folder /tmp/<Prefix>XXXXXX, its path ending in '/'; "" when none can be made.
// /tmp rather than $TMPDIR keeps paths short, well inside the 99-byte path limit.
inline std::string NewTempDir(const std::string &Prefix) {
  std::string pattern = "/tmp/" + Prefix + "XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// A new private folder as NewTempDir makes it, removed with all it holds when the process ends:
// for the one folder a test program's fixtures share. "" when none can be made.
inline std::string NewProcessTempDir(const std::string &Prefix) {
  static std::vector<std::string> Made;  // made before the handler is registered, so it outlives it
  static const bool Registered = (std::atexit([] {
                                    std::error_code Ignored;
                                    for (const std::string &Dir : Made) std::filesystem::remove_all(Dir, Ignored);
                                  }) == 0);
  (void)Registered;
  std::string Dir = NewTempDir(Prefix);
  if (!Dir.empty()) Made.push_back(Dir);
  return Dir;
}

// Lines joined with CR LF, each line ended.
inline std::string CrLf(const std::vector<std::string> &Lines) {
  std::string text;
  for (const std::string &line : Lines) text += line + "\r\n";
  return text;
}

// The whole file as bytes ("" when it cannot be read).
inline std::string ReadFile(const std::string &Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline bool FileExists(const std::string &Path) {
  std::error_code ignored;
  return std::filesystem::exists(Path, ignored);
}

// Writes Bytes exactly as given (no line-end translation) to Path, making its folders.
inline void WriteFileBytes(const std::string &Path, const std::string &Bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), ignored);
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

// Writes Bytes to a new file under /tmp whose name starts with Prefix; returns its path.
inline std::string WriteTempFile(const std::string &Prefix, const std::string &Bytes) {
  std::string name = "/tmp/" + Prefix + "XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd >= 0) close(fd);
  std::ofstream(name, std::ios::binary) << Bytes;
  return name;
}

// A private folder for one test, removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir() {
    path_ = NewTempDir("qvt-");
    if (!path_.empty()) path_.pop_back();
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  const std::string &path() const { return path_; }  // without a trailing '/'
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

  // Writes bytes exactly as given to name below the folder, making its folders; the full path.
  std::string Write(const std::string &name, const std::string &bytes) const {
    std::string full = *this / name;
    WriteFileBytes(full, bytes);
    return full;
  }

 private:
  std::string path_;
};

// Sets an environment variable (unsets it for null) for the life of the object and puts the
// old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const char *value) : name_(name) {
    const char *old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// Changes the current directory for the life of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string &dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCwd() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  ScopedCwd(const ScopedCwd &) = delete;
  ScopedCwd &operator=(const ScopedCwd &) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace qvtest
