// Runs a fuzz target over every file of its corpus folder, so that the seeds and every input
// that once crashed stay checked in the ordinary and sanitizer test runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// One test per target, named after it (FuzzReplay.prffile ...).
TEST(FuzzReplay, QV_FUZZ_NAME) {
  const std::filesystem::path corpus = QV_FUZZ_CORPUS;
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  std::vector<std::filesystem::path> files;
  for (const auto &entry : std::filesystem::directory_iterator(corpus))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  EXPECT_FALSE(files.empty()) << "a corpus needs at least one seed";
  for (const auto &file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
  }
  // The empty input is always worth one run.
  EXPECT_EQ(LLVMFuzzerTestOneInput(nullptr, 0), 0);
}
