// The settings record: loading with its defaults and open errors, Save Settings and its failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/prf/prf.h"
#include "viewer/print/printdest.h"
#include "viewer/window/menuids.h"
#include "viewer/window/fonts.h"
#include "viewer/window/settings.h"
#include "viewertest.h"

namespace {

// Checks how the settings record is read from a profile file in the temporary directory, replaced
// by defaults, and written back by Save Settings. A test prepares the file with StoreValue(),
// WriteFile() or nothing at all, calls GetIniProfile(), and compares the global INIMap with the
// bytes StoredRecord() reads from the file. The fixture removes the file around each test, but
// INIMap, PSM, LongPrintFile and the font tables belong to the whole process. The save tests load
// the profile and open the viewer before they change PSM, because the first window takes its print
// settings from the record.
std::string IniPath() { return qvt::TempDir() + IniFileName; }

// The size is free, so records of a wrong length can be stored too. A failed ASSERT leaves this
// helper alone; the calling test goes on.
void StoreValue(const void *pData, ULONG cb) {
  HINI h = PrfOpenProfile(IniPath().c_str());
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(PrfWriteProfileData(h, IniAppName, IniKeyName, pData, cb));
  PrfCloseProfile(h);
}

// Returns the bytes as stored, or none if the file or value cannot be read. The buffer is larger
// than the 364-byte record, so a value slightly too long shows its real size.
std::vector<unsigned char> StoredRecord() {
  std::vector<unsigned char> Bytes(400);
  HINI h = PrfOpenProfile(IniPath().c_str());
  // Goes in as the room in the buffer and comes back as the number of bytes read.
  ULONG cb = static_cast<ULONG>(Bytes.size());
  if (!h || !PrfQueryProfileData(h, IniAppName, IniKeyName, Bytes.data(), &cb))
    cb = 0;
  if (h)
    PrfCloseProfile(h);
  Bytes.resize(cb);
  return Bytes;
}

// Apart from Level the default record is all zero bytes. Comparing whole records this way relies
// on INIStruct having no padding.
bool IsDefaultRecord(const INIStruct &Rec) {
  INIStruct Want = {};
  Want.Level = 1.0f;
  return memcmp(&Rec, &Want, sizeof(Want)) == 0;
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    qvt::StartLayer();
    unlink(IniPath().c_str());
    // One test puts a folder in the file's place, which unlink cannot remove. Whichever of the two
    // calls does not apply simply fails.
    rmdir(IniPath().c_str());
    // The filler matches neither the defaults nor zeros, so a load that leaves the record
    // untouched is noticed.
    memset(&INIMap, 0xEE, sizeof(INIMap));
    pmtest::TdClearShown();
  }
  void TearDown() override {
    unlink(IniPath().c_str());
    rmdir(IniPath().c_str());
  }
};

TEST_F(Settings, AMissingFileGetsTheDefaultRecord) {
  GetIniProfile(hab);
  EXPECT_TRUE(IsDefaultRecord(INIMap));
  std::vector<unsigned char> Stored = StoredRecord();
  ASSERT_EQ(Stored.size(), 364u);
  EXPECT_EQ(memcmp(Stored.data(), &INIMap, 364), 0);
  EXPECT_TRUE(pmtest::TdShown().empty());
}

TEST_F(Settings, ARecordOfAnotherSizeIsReplaced) {
  for (ULONG Size : {363u, 365u, 1u}) {
    std::vector<unsigned char> Odd(Size, 0x33);
    StoreValue(Odd.data(), Size);
    // The previous round left the defaults in INIMap. Without new filler a load that did nothing
    // would pass.
    memset(&INIMap, 0xEE, sizeof(INIMap));
    GetIniProfile(hab);
    EXPECT_TRUE(IsDefaultRecord(INIMap)) << Size;
    EXPECT_EQ(StoredRecord().size(), 364u) << Size;
  }
}

TEST_F(Settings, AStoredRecordIsLoadedAsItIs) {
  INIStruct Rec = {};
  Rec.Level = 2.5f;
  Rec.PSM.PrintDest = FILEDEST;
  strcpy(Rec.PSM.FileName, "/tmp/print.out");
  Rec.Font = COURIER;
  Rec.lAveCharWidth = 8;
  Rec.lMaxBaselineExt = 16;
  // A non-zero reserved byte shows that the load keeps parts of the record it has no field for.
  Rec.Reserved[10] = 9;
  StoreValue(&Rec, sizeof(Rec));
  GetIniProfile(hab);
  EXPECT_EQ(memcmp(&INIMap, &Rec, sizeof(Rec)), 0);
}

TEST_F(Settings, ADamagedFileIsReportedAndNothingWritten) {
  qvt::WriteFile(IniFileName, "this is not a profile");
  GetIniProfile(hab);
  ASSERT_EQ(pmtest::TdShown().size(), 1u);
  EXPECT_EQ(pmtest::TdShown()[0].text,
            std::to_string(PRFERR_DAMAGED) + " = Unknown Error Code in loading the profile .INI. Please report error.");
  EXPECT_EQ(pmtest::TdShown()[0].caption, "");
  // After a failed open the record is all zeros, so Level is 0 here and not the default 1.0.
  INIStruct Zero = {};
  EXPECT_EQ(memcmp(&INIMap, &Zero, sizeof(Zero)), 0);
}

TEST_F(Settings, TheBusyFileHasItsOwnMessage) {
  char Text[256];
  IniOpenErrorText(0x1301, Text, sizeof(Text));
  EXPECT_STREQ(Text,
               " Have encountered an Open Error on QUORVANE.INI file.  Someone else  could be using it. "
               "This is not a shared file. Please try again later");
}

TEST_F(Settings, SaveStoresTheFontAndThePrintSettings) {
  GetIniProfile(hab);
  qvt::Viewer V = qvt::OpenViewer();
  // The font number and the metrics must describe the same family, so both lines choose by the
  // same test.
  FONTMETRICS *pfm = NumofCourier ? &pfmCourier[0] : &pfmMonospaced[0];
  V.pWinData->Font = NumofCourier ? COURIER : MONO;
  V.pWinData->pfm = pfm;
  PSM.PrintDest = COM2;
  V.Command(IDM_SAVESET);
  std::vector<unsigned char> Stored = StoredRecord();
  ASSERT_EQ(Stored.size(), 364u);
  // Level takes bytes 0 to 3, the destination byte 4 and the file name bytes 5 to 104. The font
  // follows at 105, the width at 106 and the height at 110.
  EXPECT_EQ(Stored[4], COM2);
  EXPECT_EQ(Stored[105], V.pWinData->Font);
  LONG Width = 0, Height = 0;
  // Offset 106 is not a multiple of 4, so the value is copied out and not read through a LONG
  // pointer.
  memcpy(&Width, &Stored[106], 4);
  memcpy(&Height, &Stored[110], 4);
  EXPECT_EQ(Width, pfm->lAveCharWidth);
  EXPECT_EQ(Height, pfm->lMaxBaselineExt);
  float Level = 0;
  memcpy(&Level, &Stored[0], 4);
  EXPECT_EQ(Level, 1.0f);
  EXPECT_TRUE(pmtest::TdShown().empty());
  V.Close();
  // PSM outlives the window, so COM2 would otherwise carry over into later tests.
  PSM.PrintDest = LPT1;
}

// A stored file name that fills its field without a NUL (a damaged file) is read up to the
// field's end and never beyond it.
TEST_F(Settings, AStoredFileNameWithoutItsNulEndsAtItsField) {
  if (pfmMonospaced)
    GTEST_SKIP() << "the first window of this process was made earlier";
  INIStruct Rec = {};
  Rec.Level = 1.0f;
  Rec.PSM.PrintDest = FILEDEST;
  memset(Rec.PSM.FileName, 'z', sizeof(Rec.PSM.FileName));
  StoreValue(&Rec, sizeof(Rec));
  GetIniProfile(hab);
  qvt::Viewer V = qvt::OpenViewer();  // the first window takes the print settings
  EXPECT_EQ(std::string(PrintTo), std::string(sizeof(Rec.PSM.FileName) - 1, 'z'));
  V.Close();
}

// The record keeps a print file name of 99 bytes whole; a longer one is refused with a message
// and the stored record stays as it was.
TEST_F(Settings, APrintFileNameTooLongForTheRecordIsRefused) {
  GetIniProfile(hab);
  qvt::Viewer V = qvt::OpenViewer();
  const std::string Fits = "/" + std::string(98, 'p');
  PSM.PrintDest = FILEDEST;
  snprintf(PSM.FileName, sizeof(PSM.FileName), "%s", Fits.c_str());
  // Just one of the two name buffers is filled at a time: first PSM.FileName with 99 bytes, later
  // LongPrintFile with 100.
  LongPrintFile[0] = '\0';
  V.Command(IDM_SAVESET);
  EXPECT_TRUE(pmtest::TdShown().empty());
  const std::vector<unsigned char> Saved = StoredRecord();
  ASSERT_EQ(Saved.size(), 364u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&Saved[5])), Fits);
  PSM.FileName[0] = '\0';
  snprintf(LongPrintFile, sizeof(LongPrintFile), "%s", (Fits + "q").c_str());  // 100 bytes
  V.Command(IDM_SAVESET);
  ASSERT_EQ(pmtest::TdShown().size(), 1u);
  const pmtest::ShownBox &Box = pmtest::TdShown()[0];
  EXPECT_EQ(Box.caption, "Quorvane/PM - Save Settings - Error ");
  EXPECT_NE(Box.text.find("not saved"), std::string::npos) << Box.text;
  EXPECT_NE(Box.text.find("100 bytes long"), std::string::npos) << Box.text;
  EXPECT_NE(Box.text.find("at most 99 bytes"), std::string::npos) << Box.text;
  // The whole record is compared, so a refused name must not let the other settings through
  // either.
  EXPECT_EQ(StoredRecord(), Saved);
  LongPrintFile[0] = '\0';
  PSM = {};
  V.Close();
}

TEST_F(Settings, ASaveThatFailsSaysSoWithTheFileAndTheReason) {
  GetIniProfile(hab);
  // GetIniProfile() has just created the file, and mkdir would fail while it exists.
  unlink(IniPath().c_str());
  ASSERT_EQ(mkdir(IniPath().c_str(), 0755), 0);  // a folder where the file should be
  qvt::Viewer V = qvt::OpenViewer();
  // Boxes shown up to here are dropped, so the one counted below comes from the save.
  pmtest::TdClearShown();
  V.Command(IDM_SAVESET);
  ASSERT_EQ(pmtest::TdShown().size(), 1u);
  const pmtest::ShownBox &Box = pmtest::TdShown()[0];
  EXPECT_EQ(Box.caption, "Quorvane/PM - Save Settings - Error ");
  EXPECT_NE(Box.text.find("not saved"), std::string::npos) << Box.text;
  EXPECT_NE(Box.text.find(IniFileName), std::string::npos) << Box.text;
  V.Close();
}

}  // namespace
