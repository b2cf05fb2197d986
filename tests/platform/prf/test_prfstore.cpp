// The Prf calls on real files: values round trip, missing and damaged data are reported,
// files are replaced whole, and an open profile is kept from a second opener.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prf/prf.h"
#include "platform/prf/prffile.h"
#include "prftestutil.h"

using prftest::Bytes;

namespace {

constexpr ULONG kRecordSize = 364; // the viewer's settings record

// Byte i is i * 31 + seed modulo 256, so seed 7 gives 7, 38, 69 and so on. As 31 is odd, the
// sequence runs through all 256 byte values before repeating, and a value that is shifted or cut
// short compares unequal. The first byte is the seed itself when it is below 256, which the
// killed-writer test relies on.
Bytes Pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + seed);
  return bytes;
}

// Stores value; an empty value is stored too (a null pointer would delete the key instead).
BOOL Write(HINI hini, PCSZ app, PCSZ key, const Bytes &value) {
  static const unsigned char none = 0;
  // The data() of an empty vector may be null, so a static byte lends its address and the size of
  // 0 alone says that the value is empty.
  const unsigned char *data = value.empty() ? &none : value.data();
  return PrfWriteProfileData(hini, app, key, data, static_cast<ULONG>(value.size()));
}

// The value under app / key, read through size and data the way the viewer reads it.
Bytes Read(HINI hini, PCSZ app, PCSZ key) {
  ULONG size = 0;
  // A missing value and a stored empty one both come back as an empty result. A test that has to
  // tell them apart must check PrfQueryProfileSize itself, as the round-trip test does.
  if (!PrfQueryProfileSize(hini, app, key, &size)) return {};
  Bytes value(size);
  // got goes in as the room in the buffer and comes back as the size of the value, so it needs its
  // own copy to be compared with size afterwards.
  ULONG got = size;
  EXPECT_TRUE(PrfQueryProfileData(hini, app, key, value.data(), &got));
  EXPECT_EQ(got, size);
  return value;
}

// Writes one value into a new profile file and closes it.
void MakeProfile(const std::string &path, PCSZ app, PCSZ key, const Bytes &value) {
  // An existing file is opened and updated, so tests also call this a second time to rewrite a
  // value. A failing ASSERT leaves only this helper, not the calling test, and the helper must
  // return void for ASSERT to compile. The close at the end matters: while the profile is open,
  // the caller could not open it again.
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  ASSERT_TRUE(Write(hini, app, key, value));
  ASSERT_TRUE(PrfCloseProfile(hini));
}

} // namespace

TEST(PrfStore, NewFileIsCreatedAndValuesSurviveReopening) {
  ScratchDir dir;
  const std::string path = (dir / "QUORVANE.INI");
  const Bytes record = Pattern(kRecordSize, 7);
  MakeProfile(path, "Quorvane", "QuorvaneMap", record);
  ASSERT_TRUE(std::filesystem::exists(path));

  // The first handle is already closed, so these values can come only from the file.
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  EXPECT_EQ(PrfQueryLastError(), PRFERR_NONE);
  EXPECT_EQ(Read(hini, "Quorvane", "QuorvaneMap"), record);
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST(PrfStore, AnchorBlockFormOpensTheSameWay) {
  ScratchDir dir;
  const HINI hini = PrfOpenProfile(0UL, (dir / "a.ini").c_str());
  ASSERT_NE(hini, NULLHINI);
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST(PrfStore, ManyApplicationsKeysAndSizesRoundTrip) {
  ScratchDir dir;
  const std::string path = (dir / "many.ini");
  struct Entry {
    std::string app, key;
    Bytes value;
  };
  std::vector<Entry> entries;
  // 363 and 365 lie on either side of the record size, and 70000 does not fit in a 16-bit length.
  // With three applications this makes 18 entries, and their seeds (0 to 5, 10 to 15, 20 to 25)
  // all differ, so a non-empty value returned for the wrong key shows up in its bytes.
  const std::size_t sizes[] = {0, 1, 363, 364, 365, 70000};
  for (int a = 0; a < 3; ++a)
    for (std::size_t s = 0; s < std::size(sizes); ++s)
      entries.push_back({"App" + std::to_string(a), "Key" + std::to_string(s),
                         Pattern(sizes[s], static_cast<unsigned>(a * 10 + s))});

  HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  for (const Entry &e : entries) ASSERT_TRUE(Write(hini, e.app.c_str(), e.key.c_str(), e.value));
  ASSERT_TRUE(PrfCloseProfile(hini));

  hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  for (const Entry &e : entries) {
    // Starts at a size that no entry has, so a call that succeeds without setting it fails the
    // comparison, even for the empty values.
    ULONG size = 99;
    ASSERT_TRUE(PrfQueryProfileSize(hini, e.app.c_str(), e.key.c_str(), &size))
        << e.app << "/" << e.key << " error " << PrfQueryLastError();
    EXPECT_EQ(size, e.value.size()) << e.app << "/" << e.key;
    EXPECT_EQ(Read(hini, e.app.c_str(), e.key.c_str()), e.value) << e.app << "/" << e.key;
  }
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST(PrfStore, RewritingAKeyReplacesItsValueAndSize) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  // One byte shorter than the record written next, so the rewrite has to change the stored length
  // as well as the bytes.
  MakeProfile(path, "Quorvane", "QuorvaneMap", Pattern(363, 1));
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  const Bytes record = Pattern(kRecordSize, 2);
  ASSERT_TRUE(Write(hini, "Quorvane", "QuorvaneMap", record));
  EXPECT_EQ(Read(hini, "Quorvane", "QuorvaneMap"), record) << "seen at once by the same handle";
  ASSERT_TRUE(PrfCloseProfile(hini));

  const HINI again = PrfOpenProfile(path.c_str());
  EXPECT_EQ(Read(again, "Quorvane", "QuorvaneMap"), record);
  PrfCloseProfile(again);
}

TEST(PrfStore, MissingValuesAreReportedAndNothingIsCopied) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  MakeProfile(path, "Quorvane", "QuorvaneMap", Pattern(kRecordSize, 3));
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  // Each pair is one step away from the stored one: another key, another application, a different
  // case in either name, and a trailing blank. Names therefore match exactly, with no case folding
  // or trimming.
  const struct {
    PCSZ app, key;
  } misses[] = {{"Quorvane", "Other"}, {"Other", "QuorvaneMap"}, {"quorvane", "QuorvaneMap"},
                {"Quorvane", "QUORVANEMAP"}, {"Quorvane", "QuorvaneMap "}};
  for (const auto &m : misses) {
    // A non-zero start shows that a miss sets the size to 0 instead of leaving the caller's old
    // number in place.
    ULONG size = 77;
    EXPECT_FALSE(PrfQueryProfileSize(hini, m.app, m.key, &size)) << m.app << "/" << m.key;
    EXPECT_EQ(PrfQueryLastError(), PRFERR_NOT_FOUND);
    EXPECT_EQ(size, 0u);
    // The filler 0xEE makes a partial copy visible, as the whole buffer is compared with it after
    // the refused read.
    Bytes buffer(kRecordSize, 0xEE);
    ULONG room = kRecordSize;
    EXPECT_FALSE(PrfQueryProfileData(hini, m.app, m.key, buffer.data(), &room));
    EXPECT_EQ(room, 0u);
    EXPECT_EQ(buffer, Bytes(kRecordSize, 0xEE));
  }
  PrfCloseProfile(hini);
}

TEST(PrfStore, ShortBufferGetsNothingAndLearnsTheSize) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  MakeProfile(path, "Quorvane", "QuorvaneMap", Pattern(kRecordSize, 4));
  const HINI hini = PrfOpenProfile(path.c_str());
  Bytes buffer(kRecordSize - 1, 0xEE);
  // The room is 363 for a value of 364 bytes. The refused call must raise it to 364, so that the
  // caller can allocate that much and try again.
  ULONG room = kRecordSize - 1;
  EXPECT_FALSE(PrfQueryProfileData(hini, "Quorvane", "QuorvaneMap", buffer.data(), &room));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_BUFFER_SMALL);
  EXPECT_EQ(room, kRecordSize);
  EXPECT_EQ(buffer, Bytes(kRecordSize - 1, 0xEE));

  Bytes larger(kRecordSize + 10, 0xEE);
  // With 374 bytes of room the call succeeds and lowers room to the 364 bytes really copied. Index
  // 364 is then the first byte that must still hold the filler.
  room = kRecordSize + 10;
  EXPECT_TRUE(PrfQueryProfileData(hini, "Quorvane", "QuorvaneMap", larger.data(), &room));
  EXPECT_EQ(room, kRecordSize);
  EXPECT_EQ(larger[kRecordSize], 0xEE) << "nothing written past the value";
  PrfCloseProfile(hini);
}

TEST(PrfStore, DeletingAKeyAndAWholeApplication) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_TRUE(Write(hini, "A", "one", {1}));
  ASSERT_TRUE(Write(hini, "A", "two", {2}));
  ASSERT_TRUE(Write(hini, "B", "one", {3}));
  // Shares its first letter with application A, so a deletion that matched only the start of the
  // name would take this value too.
  ASSERT_TRUE(Write(hini, "AA", "one", {4}));
  EXPECT_TRUE(PrfWriteProfileData(hini, "A", "one", nullptr, 0));
  // Deleting a key that does not exist counts as success, so callers need not look for it first.
  EXPECT_TRUE(PrfWriteProfileData(hini, "A", "gone already", nullptr, 0));
  ASSERT_TRUE(PrfCloseProfile(hini));

  hini = PrfOpenProfile(path.c_str());
  ULONG size = 0;
  EXPECT_FALSE(PrfQueryProfileSize(hini, "A", "one", &size));
  EXPECT_EQ(Read(hini, "A", "two"), Bytes{2});
  // A null key removes the whole application. Only "two" is left in it by now, and the profile is
  // reopened afterwards to see that the removal reached the file.
  EXPECT_TRUE(PrfWriteProfileData(hini, "A", nullptr, nullptr, 0));
  ASSERT_TRUE(PrfCloseProfile(hini));

  hini = PrfOpenProfile(path.c_str());
  EXPECT_FALSE(PrfQueryProfileSize(hini, "A", "two", &size));
  EXPECT_EQ(Read(hini, "B", "one"), Bytes{3});
  EXPECT_EQ(Read(hini, "AA", "one"), Bytes{4}) << "an application whose name starts alike stays";
  PrfCloseProfile(hini);
}

TEST(PrfStore, EmptyValueIsStoredNotDeleted) {
  ScratchDir dir;
  const HINI hini = PrfOpenProfile((dir / "q.ini").c_str());
  const unsigned char none = 0;
  // The pointer, not the size, chooses between storing and deleting: a non-null pointer with size
  // 0 stores an empty value, while null with size 0 removes the key.
  ASSERT_TRUE(PrfWriteProfileData(hini, "A", "k", &none, 0));
  ULONG size = 5;
  EXPECT_TRUE(PrfQueryProfileSize(hini, "A", "k", &size));
  EXPECT_EQ(size, 0u);
  ULONG room = 0;
  // A null buffer is accepted here because there is no room to fill. The same call with room for
  // one byte is refused as an invalid parameter in the next test.
  EXPECT_TRUE(PrfQueryProfileData(hini, "A", "k", nullptr, &room));
  PrfCloseProfile(hini);
}

TEST(PrfStore, BadHandlesAndParametersAreRefused) {
  ScratchDir dir;
  const HINI hini = PrfOpenProfile((dir / "q.ini").c_str());
  ASSERT_NE(hini, NULLHINI);
  ULONG size = 0;
  unsigned char byte = 1;
  // One character over the limit, the shortest name that must be refused.
  const std::string longName(PRF_MAX_NAME + 1, 'n');

  EXPECT_FALSE(PrfQueryProfileSize(NULLHINI, "A", "k", &size));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_HANDLE);
  EXPECT_FALSE(PrfQueryProfileSize(hini + 1000, "A", "k", &size));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_HANDLE);
  EXPECT_FALSE(PrfWriteProfileData(NULLHINI, "A", "k", &byte, 1));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_HANDLE);

  EXPECT_FALSE(PrfQueryProfileSize(hini, nullptr, "k", &size));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_PARM);
  EXPECT_FALSE(PrfQueryProfileSize(hini, "A", nullptr, &size));
  EXPECT_FALSE(PrfQueryProfileSize(hini, "A", "k", nullptr));
  EXPECT_FALSE(PrfQueryProfileData(hini, "A", "k", &byte, nullptr));
  ULONG room = 1;
  EXPECT_FALSE(PrfQueryProfileData(hini, "A", "k", nullptr, &room));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_PARM);
  EXPECT_FALSE(PrfWriteProfileData(hini, "", "k", &byte, 1));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_PARM);
  EXPECT_FALSE(PrfWriteProfileData(hini, "A", "", &byte, 1));
  // Null data with a non-zero size is neither a deletion nor a value, so it is refused rather than
  // taken for either.
  EXPECT_FALSE(PrfWriteProfileData(hini, "A", "k", nullptr, 1));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_PARM);
  EXPECT_FALSE(PrfWriteProfileData(hini, longName.c_str(), "k", &byte, 1));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_TOO_LARGE);
  // Only one byte stands behind this pointer, so the size must be refused before any data is read.
  // Otherwise the call would run far past the variable.
  EXPECT_FALSE(PrfWriteProfileData(hini, "A", "k", &byte, ULONG(PRF_MAX_VALUE + 1)));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_TOO_LARGE);

  EXPECT_EQ(PrfOpenProfile(static_cast<PCSZ>(nullptr)), NULLHINI);
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_PARM);
  EXPECT_EQ(PrfOpenProfile(""), NULLHINI);

  EXPECT_TRUE(PrfCloseProfile(hini));
  EXPECT_FALSE(PrfCloseProfile(hini)) << "a closed handle is gone";
  EXPECT_EQ(PrfQueryLastError(), PRFERR_INVALID_HANDLE);
  EXPECT_FALSE(PrfQueryProfileSize(hini, "A", "k", &size));
  EXPECT_FALSE(PrfCloseProfile(NULLHINI));
}

TEST(PrfStore, HandlesAreNotReusedAfterClosing) {
  ScratchDir dir;
  const HINI first = PrfOpenProfile((dir / "a.ini").c_str());
  ASSERT_TRUE(PrfCloseProfile(first));
  const HINI second = PrfOpenProfile((dir / "b.ini").c_str());
  EXPECT_NE(second, first);
  // If the second profile had been given the first one's handle, this stale close would succeed
  // and shut the wrong profile, and the close after it would fail.
  EXPECT_FALSE(PrfCloseProfile(first));
  EXPECT_TRUE(PrfCloseProfile(second));
}

TEST(PrfStore, DamagedFilesAreRefusedAndLeftAsTheyWere) {
  ScratchDir dir;
  const Bytes sound = prf::SerializeProfile({{{"Quorvane", "QuorvaneMap"}, Bytes(kRecordSize, 1)}});
  Bytes flipped = sound;
  // One bit changes and the file keeps its length, so a check of sizes alone would not be enough
  // to refuse it.
  flipped[40] ^= 0x10;
  Bytes lengthPastEnd = sound;
  lengthPastEnd[24] = 0xFF; // value length byte
  Bytes longer = sound;
  longer.push_back(0);
  const std::string text = "[Quorvane]\r\nQuorvaneMap=1\r\n";
  const struct {
    const char *what;
    Bytes image;
  } cases[] = {
      {"empty file", {}},
      {"truncated to the header", Bytes(sound.begin(), sound.begin() + prf::kHeaderSize)},
      {"truncated by one byte", Bytes(sound.begin(), sound.end() - 1)},
      {"one byte too many", longer},
      {"a text file", Bytes(text.begin(), text.end())},
      {"a flipped bit", flipped},
      {"a length past the end", lengthPastEnd},
      {"zeros", Bytes(4096, 0)},
  };
  // An empty file counts as damaged too, unlike a missing one, which is created as a new profile.
  // Every case overwrites the same path, so the listing at the end must show that one name and no
  // file left behind by the refused opens.
  for (const auto &c : cases) {
    const std::string path = (dir / "damaged.ini");
    prftest::WriteBytes(path, c.image);
    EXPECT_EQ(PrfOpenProfile(path.c_str()), NULLHINI) << c.what;
    EXPECT_EQ(PrfQueryLastError(), PRFERR_DAMAGED) << c.what;
    EXPECT_EQ(prftest::ReadBytes(path), c.image) << c.what << ": the file was touched";
  }
  EXPECT_EQ(prftest::Listing(dir.path()), std::vector<std::string>{"damaged.ini"});
}

TEST(PrfStore, OversizedFileIsRefusedWithoutReadingItAll) {
  ScratchDir dir;
  const std::string path = (dir / "huge.ini");
  ASSERT_EQ(truncate(path.c_str(), 0), -1); // not there yet
  // Starts from a sound profile without entries, so what makes the file unacceptable is the length
  // added by the next step.
  prftest::WriteBytes(path, prf::SerializeProfile({}));
  ASSERT_EQ(truncate(path.c_str(), off_t(PRF_MAX_FILE) + 4096), 0); // sparse, costs no disk
  EXPECT_EQ(PrfOpenProfile(path.c_str()), NULLHINI);
  EXPECT_EQ(PrfQueryLastError(), PRFERR_DAMAGED);
}

TEST(PrfStore, NonFilesCannotBeOpened) {
  ScratchDir dir;
  const std::string fifo = (dir / "fifo.ini");
  // No process writes to this FIFO, so an ordinary blocking open for reading would wait forever.
  // The test ends only if the open gives up at once.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A directory, a FIFO, a device and a path whose folder does not exist all give the same error.
  // The last one shows that a missing file is created but a missing folder is not.
  const struct {
    std::string path;
  } cases[] = {{dir.path()}, {fifo}, {"/dev/null"}, {(dir / "no such dir/q.ini")}};
  for (const auto &c : cases) {
    EXPECT_EQ(PrfOpenProfile(c.path.c_str()), NULLHINI) << c.path;
    EXPECT_EQ(PrfQueryLastError(), PRFERR_OPEN_FAILED) << c.path;
  }
}

TEST(PrfStore, WritesReplaceTheFileWholeAndLeaveNoTemporaryFiles) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  MakeProfile(path, "Quorvane", "QuorvaneMap", Pattern(kRecordSize, 5));
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);

  // A reader that opened the old file keeps seeing complete old contents: nothing is
  // written in place.
  const int oldFile = open(path.c_str(), O_RDONLY);
  const Bytes oldImage = prftest::ReadBytes(path);
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_TRUE(Write(hini, "Quorvane", "QuorvaneMap", Pattern(kRecordSize, 6)));
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // The old file is still held open through oldFile, so its inode cannot be freed and given to the
  // new file. That makes differing numbers a reliable sign of a replacement.
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's name";
  // One byte more than the old image, so a file that had grown would return a larger count. The
  // spare byte is dropped again before the contents are compared.
  Bytes stillOld(oldImage.size() + 1);
  EXPECT_EQ(pread(oldFile, stillOld.data(), stillOld.size(), 0), ssize_t(oldImage.size()));
  stillOld.pop_back();
  EXPECT_EQ(stillOld, oldImage);
  close(oldFile);
  PrfCloseProfile(hini);

  EXPECT_EQ(prftest::Listing(dir.path()), std::vector<std::string>{"q.ini"});
}

TEST(PrfStore, ReplacementKeepsThePermissionBits) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  MakeProfile(path, "A", "k", {1});
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask 07777 drops the file type from st_mode and keeps the permission, set-id and sticky
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "a new profile is private";
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // This rewrite puts a new file in place, which has to take over 0640 from the old one instead of
  // the 0600 of a fresh profile.
  MakeProfile(path, "A", "k", {2});
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(PrfStore, WritesGoThroughASymbolicLinkToItsTarget) {
  ScratchDir dir;
  const std::string target = (dir / "real.ini");
  const std::string link = (dir / "QUORVANE.INI");
  MakeProfile(target, "A", "k", {1});
  // The target is relative, so it is resolved from the folder of the link and not from the current
  // directory.
  ASSERT_EQ(symlink("real.ini", link.c_str()), 0);
  // A rename onto the link's own path would turn the link into a plain file and leave real.ini
  // with the old value. The two checks below look for one of these each.
  MakeProfile(link, "A", "k", {2});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const HINI hini = PrfOpenProfile(target.c_str());
  EXPECT_EQ(Read(hini, "A", "k"), Bytes{2});
  PrfCloseProfile(hini);
}

TEST(PrfStore, FailedWriteLeavesProfileAndFileUnchanged) {
  ScratchDir dir;
  const std::string sub = (dir / "sub");
  ASSERT_TRUE(std::filesystem::create_directory(sub));
  const std::string path = sub + "/q.ini";
  MakeProfile(path, "A", "k", {1});
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  // The directory moves away, so no new file can be made beside the old one.
  const std::string moved = (dir / "moved");
  ASSERT_EQ(rename(sub.c_str(), moved.c_str()), 0);
  // Taken after the move and before the write that must fail, so it can be compared with the file
  // afterwards.
  const Bytes image = prftest::ReadBytes(moved + "/q.ini");
  EXPECT_FALSE(Write(hini, "A", "k", {2}));
  EXPECT_EQ(PrfQueryLastError(), PRFERR_WRITE_FAILED);
  EXPECT_EQ(Read(hini, "A", "k"), Bytes{1}) << "the profile in memory is unchanged";
  EXPECT_EQ(prftest::ReadBytes(moved + "/q.ini"), image);
  EXPECT_EQ(prftest::Listing(moved), std::vector<std::string>{"q.ini"});
  EXPECT_TRUE(PrfCloseProfile(hini));
}

// A writer killed before its rename leaves its temporary file: the next open removes it, but
// not one that a live writer holds, nor files of other names.
TEST(PrfStore, LeftoverTemporaryFileIsRemovedAtTheNextOpen) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  MakeProfile(path, "A", "k", {1});
  const struct timespec aWhileAgo[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
  // Only q.ini.Ab3dEf should disappear: it has the profile's name, a dot and six more characters,
  // and nobody holds it. Held00 has the same shape but is locked, "bak" and "Ab3dE" are too short,
  // and the last name belongs to another profile.
  for (const char *name : {"q.ini.Ab3dEf", "q.ini.Held00", "q.ini.bak", "q.ini.Ab3dE", "r.ini.Ab3dEf"}) {
    prftest::WriteBytes(dir / name, {'h', 'a', 'l', 'f'}); // as a crash would leave it
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), aWhileAgo, 0), 0);
  }
  const int held = open((dir / "q.ini.Held00").c_str(), O_RDONLY);
  // A flock lock belongs to the open file description, so it also conflicts with a separate open
  // of the same file within this process. It has to stay held until the profile has been opened
  // and written.
  ASSERT_EQ(flock(held, LOCK_EX), 0); // a writer still at work
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  EXPECT_EQ(Read(hini, "A", "k"), Bytes{1});
  EXPECT_TRUE(Write(hini, "A", "k", {2}));
  PrfCloseProfile(hini);
  close(held);
  EXPECT_EQ(prftest::Listing(dir.path()),
            (std::vector<std::string>{"q.ini", "q.ini.Ab3dE", "q.ini.Held00", "q.ini.bak", "r.ini.Ab3dEf"}));
}

TEST(PrfStore, OpenProfileIsBusyForASecondOpener) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  EXPECT_EQ(PrfOpenProfile(path.c_str()), NULLHINI);
  EXPECT_EQ(PrfQueryLastError(), PRFERR_OPEN_FAILED);
  ASSERT_TRUE(Write(hini, "A", "k", {1})); // the lock moves to the new file
  // The write put another file under this name, and a lock on the old file would no longer stop
  // anyone who opens the path.
  EXPECT_EQ(PrfOpenProfile(path.c_str()), NULLHINI) << "still busy after a replacement";
  ASSERT_TRUE(PrfCloseProfile(hini));

  const HINI again = PrfOpenProfile(path.c_str());
  EXPECT_NE(again, NULLHINI) << "free once closed";
  PrfCloseProfile(again);
}

TEST(PrfStore, AnotherProcessHoldingTheProfileMakesItBusy) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  MakeProfile(path, "A", "k", {1});
  // The child reports over ready that it has tried to open the profile, and the parent lets it go
  // over release. Without the first pipe, the parent might open the file before the child does.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const HINI held = PrfOpenProfile(path.c_str());
    char c = held != NULLHINI ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // Leaves at once, without exit handlers or the rest of the test run in the child. The profile
    // is not closed first, so its lock ends with the process.
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(PrfOpenProfile(path.c_str()), NULLHINI);
  EXPECT_EQ(PrfQueryLastError(), PRFERR_OPEN_FAILED);
  (void)!write(release[1], &c, 1);
  int status = 0;
  // The child must be gone before the next open, or its lock could still make the profile busy.
  waitpid(child, &status, 0);
  const HINI hini = PrfOpenProfile(path.c_str());
  EXPECT_NE(hini, NULLHINI);
  PrfCloseProfile(hini);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// A writer killed at any moment leaves a profile that opens and holds one complete value.
TEST(PrfStore, KilledWriterNeverLeavesAHalfWrittenFile) {
  ScratchDir dir;
  const std::string path = (dir / "q.ini");
  // Seed 0 is what the first reader finds if the child is killed before it has replaced anything,
  // and that also counts as one whole value.
  MakeProfile(path, "A", "k", Pattern(100000, 0));
  for (int round = 0; round < 10; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const HINI hini = PrfOpenProfile(path.c_str());
      // Runs until the signal ends it. Seeds stay below 200 and so fit in a byte, which lets the
      // reader recover the seed from the first byte of the value.
      for (unsigned seed = 1;; ++seed) Write(hini, "A", "k", Pattern(100000, seed % 200));
    }
    // The delay grows from 2 ms in round 0 to 15.5 ms in round 9, so the kill falls at different
    // points of the writer's work.
    usleep(static_cast<useconds_t>(2000 + round * 1500));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    const HINI hini = PrfOpenProfile(path.c_str());
    ASSERT_NE(hini, NULLHINI) << "round " << round << ", error " << PrfQueryLastError();
    const Bytes value = Read(hini, "A", "k");
    ASSERT_EQ(value.size(), 100000u);
    // The first byte names the seed and so fixes all the others: if it is 42, the next must be 73.
    // The size check above also makes sure that there is a first byte to read.
    EXPECT_EQ(value, Pattern(100000, value[0])) << "one whole value, not a mix";
    PrfCloseProfile(hini);
  }
}
