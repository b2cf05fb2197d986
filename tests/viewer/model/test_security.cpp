// Access levels and passwords: the reader's level from the password file, node passwords,
// hashed passwords, and the password dialog.
#include <gtest/gtest.h>

#include <crypt.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "modeltest.h"
#include "viewer/model/passwordmatch.h"

namespace {

using qvm::AnswerPassWord;
using qvm::CrLf;

constexpr char NotAuthorizedText[] = "Not Authorized to View This";

std::string Hash(const char *Prefix, const std::string &PassWord) {
  char Salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(Prefix, 0, nullptr, 0, Salt, sizeof(Salt))) return {};
  crypt_data Data{};
  const char *p = crypt_r(PassWord.c_str(), Salt, &Data);
  return p ? p : "";
}

class Security : public ::testing::Test {
 protected:
  HWND hwnd = 0;
  void SetUp() override {
    qvm::ResetModel();
    hwnd = qvm::RecordingWindow();
  }
  void TearDown() override { qvm::ResetModel(); }
  // A profile naming a password file of these lines.
  void PassWordFile(const std::vector<std::string> &Lines) {
    std::string Sub = std::string("sec_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    qvm::WriteFile(Sub + "PW.TXT", CrLf(Lines));
    qvm::WriteFile(Sub + "DOC.pro", CrLf({";pwfile() PW.TXT"}));
    GetProfile((qvm::TempDir() + Sub).c_str(), "DOC.TXT", 0);
  }
  static size_t PassWordDialogs() {
    size_t n = 0;
    for (const auto &B : pmtest::TdShown()) n += !B.isMessageBox && B.dialogId == PassWordDlgId;
    return n;
  }
  static size_t Refusals() {
    size_t n = 0;
    for (const auto &B : qvm::MessageBoxes()) n += B.text == NotAuthorizedText;
    return n;
  }
};

TEST(SetNodeSecurity, ViewAndEditWords) {
  const struct {
    const char *Line;
    BYTE View, Edit;
  } Cases[] = {{"view=2", 2, 0},           {"edit=3", 0, 3},         {"VIEW=5 Edit=7", 5, 7},
               {"view=123", 12, 0},        {"view=x", 0, 0},         {"view=1 view=4", 4, 0},
               {"xview=3 other", 0, 0},    {"   edit=9   view=8 ", 8, 9}, {"", 0, 0}};
  for (const auto &c : Cases) {
    NODEOBJECT *p = NewNodeObject("N");
    SetNodeSecurity(p, c.Line);
    EXPECT_EQ(p->ViewSecLvl, c.View) << c.Line;
    EXPECT_EQ(p->EditSecLvl, c.Edit) << c.Line;
    DiscardNodeObject(p);
  }
}

TEST(PassWordMatches, PlainPasswordsIgnoreLetterCaseOnly) {
  EXPECT_TRUE(PassWordMatches("Sesame", "sESAME"));
  EXPECT_FALSE(PassWordMatches("sesame ", "sesame"));  // a trailing blank must be typed too
  EXPECT_TRUE(PassWordMatches("sesame ", "SESAME "));
  EXPECT_FALSE(PassWordMatches("sesame", "sesam"));
  EXPECT_FALSE(PassWordMatches("", ""));
  EXPECT_FALSE(PassWordMatches("x", ""));
  EXPECT_FALSE(PassWordMatches(nullptr, "x"));
  EXPECT_TRUE(PassWordMatches("$6$not-a-hash", "$6$NOT-A-HASH"));  // no complete hash: plain
  EXPECT_TRUE(PassWordMatches("$y$", "$Y$"));
}

// Every method the system's crypt(3) offers: the password it was made from gets in, the hash
// text itself never does.
TEST(PassWordMatches, HashesOfTheLowerCasePassword) {
  for (const char *Prefix : {"$y$", "$gy$", "$7$", "$2b$", "$6$", "$5$", "$1$"}) {
    if (crypt_checksalt(Prefix) == CRYPT_SALT_METHOD_DISABLED) continue;
    std::string H = Hash(Prefix, "open sesame");
    ASSERT_FALSE(H.empty()) << Prefix;
    EXPECT_TRUE(PassWordMatches(H.c_str(), "Open Sesame")) << Prefix;
    EXPECT_TRUE(PassWordMatches(H.c_str(), "open sesame")) << Prefix;
    EXPECT_FALSE(PassWordMatches(H.c_str(), "open sesame ")) << Prefix;
    EXPECT_FALSE(PassWordMatches(H.c_str(), "wrong")) << Prefix;
    EXPECT_FALSE(PassWordMatches(H.c_str(), H.c_str())) << Prefix;
  }
  std::string Upper = Hash("$6$", "SECRET");  // hashed without folding: never typed back
  EXPECT_FALSE(PassWordMatches(Upper.c_str(), "SECRET"));
}

// A traditional DES hash cannot be told from a password: such a line is a plain password.
TEST(PassWordMatches, ThirteenCharacterDesLinesArePlainText) {
  EXPECT_TRUE(PassWordMatches("abJnggxhB/yWI", "ABJNGGXHB/YWI"));
  EXPECT_FALSE(PassWordMatches("abJnggxhB/yWI", "secret"));
}

TEST_F(Security, LevelIsTheLineNumberOfTheTypedPassword) {
  const struct {
    const char *Typed;
    BOOL Shown;
  } Cases[] = {{"second", TRUE}, {"THIRD", TRUE}, {"first", FALSE}};
  for (const auto &c : Cases) {
    qvm::ResetModel();
    PassWordFile({"first", "second", "third"});
    AnswerPassWord(c.Typed);
    EXPECT_EQ(CheckSecLevel(2, hwnd), c.Shown) << c.Typed;
    EXPECT_EQ(Refusals(), c.Shown ? 0u : 1u) << c.Typed;
  }
  auto Boxes = qvm::MessageBoxes();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].caption, "Quorvane/PM - Error ");
}

// Whoever may change the password file may give themselves any level: such a file is not
// used, every reader stays at level 0, and one message says why.
TEST_F(Security, APassWordFileOthersMayChangeIsNotUsed) {
  const struct {
    const char *What;
    mode_t Mode;
    uid_t Owner;
    const char *Why;
  } Cases[] = {
      {"group may write", 0664, getuid(), "others may write it"},
      {"anyone may write", 0606, getuid(), "others may write it"},
      {"another user's", 0644, getuid() + 4242, "someone other than the reader"},
  };
  for (const auto &c : Cases) {
    qvm::ResetModel();
    PassWordFile({"first", "second"});
    const std::string Path = qvm::TempDir() + "sec_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/PW.TXT";
    ASSERT_EQ(chmod(Path.c_str(), c.Mode), 0);
    if (c.Owner != getuid() && chown(Path.c_str(), c.Owner, static_cast<gid_t>(-1)) != 0)
      continue;  // only the superuser can give a file away
    pmtest::TdClearShown();
    GetProfile(Path.substr(0, Path.size() - 6).c_str(), "DOC.TXT", hwnd);
    AnswerPassWord("second");
    EXPECT_FALSE(CheckSecLevel(2, hwnd)) << c.What;
    EXPECT_EQ(CurrentDocument().UserSecurityLevel, 0) << c.What;
    size_t Said = 0;
    for (const auto &B : qvm::MessageBoxes())
      Said += B.text.find("The password file is not used") != std::string::npos && B.text.find(c.Why) != std::string::npos;
    EXPECT_EQ(Said, 1u) << c.What;
    ASSERT_EQ(chmod(Path.c_str(), 0600), 0);
    if (chown(Path.c_str(), getuid(), static_cast<gid_t>(-1)) != 0) ADD_FAILURE() << "could not take the file back";
  }
}

TEST_F(Security, EmptyFirstLineTakesLevelOne) {
  PassWordFile({"", "pw"});
  AnswerPassWord("pw");
  EXPECT_TRUE(CheckSecLevel(2, hwnd));
  EXPECT_EQ(CurrentDocument().UserSecurityLevel, 2);
}

TEST_F(Security, HashedLinesGiveTheirLevel) {
  PassWordFile({"plain", Hash("$y$", "sesame"), Hash("$6$", "ali baba")});
  AnswerPassWord("Ali Baba");
  EXPECT_TRUE(CheckSecLevel(3, hwnd));
  EXPECT_EQ(CurrentDocument().UserSecurityLevel, 3);
}

TEST_F(Security, AskedAtTheFirstLevelCheckWhateverItsLevel) {
  PassWordFile({"a", "b", "c"});
  AnswerPassWord("anything");
  EXPECT_TRUE(CheckSecLevel(0, hwnd));  // edit level only: shown whatever is typed
  EXPECT_EQ(PassWordDialogs(), 1u);
  EXPECT_TRUE(CurrentDocument().PassWordGiven);
  // A password on no line: never asked again, level 0 for the run.
  EXPECT_TRUE(CheckSecLevel(0, hwnd));
  EXPECT_FALSE(CheckSecLevel(1, hwnd));
  EXPECT_EQ(PassWordDialogs(), 1u);
  EXPECT_EQ(Refusals(), 1u);
}

TEST_F(Security, CancelOrNothingTypedAsksAgainNextTime) {
  PassWordFile({"a", "b"});
  AnswerPassWord("b", true);
  EXPECT_FALSE(CheckSecLevel(2, hwnd));
  AnswerPassWord("");
  EXPECT_FALSE(CheckSecLevel(2, hwnd));
  EXPECT_FALSE(CurrentDocument().PassWordGiven);
  AnswerPassWord("b");
  EXPECT_TRUE(CheckSecLevel(2, hwnd));
  EXPECT_EQ(PassWordDialogs(), 3u);
}

TEST_F(Security, WithoutAPasswordFileEveryReaderIsAtLevelZero) {
  AnswerPassWord("whatever");
  EXPECT_FALSE(CheckSecLevel(1, hwnd));
  EXPECT_EQ(CurrentDocument().UserSecurityLevel, 0);
  EXPECT_TRUE(CheckSecLevel(0, hwnd));
}

TEST_F(Security, NodePasswordAskedEveryTimeAndNeverKept) {
  AnswerPassWord("SeSaMe ");
  EXPECT_TRUE(PassWordRequired(hwnd, "sesame "));
  AnswerPassWord("sesame");  // the blank after the password must be typed too
  EXPECT_FALSE(PassWordRequired(hwnd, "sesame "));
  AnswerPassWord("sesame ", true);
  EXPECT_FALSE(PassWordRequired(hwnd, "sesame "));
  std::string Stored = Hash("$6$", "y");
  AnswerPassWord(Stored);  // typing the stored hash itself is no password
  EXPECT_FALSE(PassWordRequired(hwnd, Stored.c_str()));
  EXPECT_EQ(PassWordDialogs(), 4u);
  EXPECT_EQ(Refusals(), 3u);
  EXPECT_FALSE(CurrentDocument().PassWordGiven);  // a node password is no reader's password
}

TEST_F(Security, DialogTemplate) {
  AnswerPassWord("x");
  PassWordRequired(hwnd, "x");
  const pmtest::ShownBox *pDlg = nullptr;
  for (const auto &B : pmtest::TdShown())
    if (!B.isMessageBox && B.dialogId == PassWordDlgId) pDlg = &B;
  ASSERT_NE(pDlg, nullptr);
  EXPECT_EQ(pDlg->caption, "Quorvane/PM: Password");
  EXPECT_EQ(pDlg->owner, hwnd);
  EXPECT_EQ(pDlg->result, DID_OK);
  bool bHidden = false, bPrompt = false, bOk = false, bCancel = false;
  for (const auto &I : pDlg->items) {
    if (I.id == PassWordFieldId) bHidden = I.kind == DLGC_HIDDENENTRY;
    if (I.id == 101) bPrompt = I.text == "Enter Password:";
    if (I.id == DID_OK) bOk = I.kind == DLGC_DEFPUSHBUTTON && I.text == "Ok";
    if (I.id == DID_CANCEL) bCancel = I.text == "Cancel";
  }
  EXPECT_TRUE(bHidden);
  EXPECT_TRUE(bPrompt);
  EXPECT_TRUE(bOk);
  EXPECT_TRUE(bCancel);
  // What the reader sees of a typed password: one mask character each, no letter of it.
  RegisterPassWordDialog();
  PSZ pResult = nullptr;
  HWND hwndDlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, PassWrdDlg, 0, PassWordDlgId, &pResult);
  ASSERT_NE(hwndDlg, 0u);
  const HWND hwndField = WinWindowFromID(hwndDlg, PassWordFieldId);
  WinSetDlgItemText(hwndDlg, PassWordFieldId, "open sesame");
  char Typed[64] = "";
  WinQueryDlgItemText(hwndDlg, PassWordFieldId, sizeof(Typed), Typed);
  EXPECT_STREQ(Typed, "open sesame");  // the field holds it ...
  const std::string Shown = pmtest::TdEntryShownText(hwndField);
  EXPECT_FALSE(Shown.empty());  // ... and shows that something was typed ...
  EXPECT_EQ(Shown.find_first_of("opensam "), std::string::npos) << Shown;  // ... but not what
  WinDestroyWindow(hwndDlg);
  WipeAndFree(pResult);
}

// The hidden field is emptied before the dialog goes, whichever way it ends.
TEST_F(Security, PassWordFieldIsEmptiedBeforeTheDialogGoes) {
  RegisterPassWordDialog();
  for (ULONG Button : {ULONG{DID_OK}, ULONG{DID_CANCEL}}) {
    PSZ pResult = nullptr;
    HWND hwndDlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, PassWrdDlg, 0, PassWordDlgId, &pResult);
    ASSERT_NE(hwndDlg, 0u);
    WinSetDlgItemText(hwndDlg, PassWordFieldId, "open sesame");
    WinSendMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(Button), 0);
    char Left[64] = "x";
    WinQueryDlgItemText(hwndDlg, PassWordFieldId, sizeof(Left), Left);
    EXPECT_STREQ(Left, "") << Button;
    EXPECT_STREQ(pResult ? pResult : "", Button == DID_OK ? "open sesame" : "") << Button;
    WinDestroyWindow(hwndDlg);
    WipeAndFree(pResult);
  }
}

}  // namespace
