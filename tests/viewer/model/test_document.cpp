// Documents side by side: what one document's profile, lookup table and reader's level set is
// seen only while that document is in force, on the thread that put it in force.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/secfile.h"
#include "listhndl/listhndl.h"
#include "modeltest.h"

namespace {

using qvm::CrLf;

class Documents : public ::testing::Test {
 protected:
  std::string Sub, Dir;
  QvDocument *pA = nullptr, *pB = nullptr;
  void SetUp() override {
    qvm::ResetModel();  // starts the layer and its driver before any answer is queued
    Sub = std::string("doc_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    Dir = qvm::TempDir() + Sub;
    qvm::WriteFile(Sub + "A.pro", CrLf({";defaults()", ";text() fg=white bg=blue", ";lookUpfile() A.LKP",
                                        ";shortlinks()", ";pwfile() A.PW", ";type() Warn", ";text() fg=red"}));
    qvm::WriteFile(Sub + "A.LKP", CrLf({";file(Far) FAR.TXT"}));
    qvm::WriteFile(Sub + "A.PW", CrLf({"one", "two"}));
    pA = NewDocument();
    pB = NewDocument();
    ASSERT_TRUE(pA && pB);
  }
  void TearDown() override {
    ReleaseDocument(pA);
    ReleaseDocument(pB);
    qvm::ResetModel();
  }
};

TEST_F(Documents, ProfileOfOneDocumentIsNotSeenInAnother) {
  {
    DocumentInForce InForce(pA);
    GetProfile(Dir.c_str(), "A.TXT", 0);
  }
  {
    DocumentInForce InForce(pB);
    GetProfile(Dir.c_str(), "B.TXT", 0);  // no profile
    NodeObjectAttributes Colours{};
    SetNodeAttr(&Colours);
    EXPECT_EQ(Colours.RegBgClr, DefaultColours.RegBgClr);
    EXPECT_FALSE(CurrentDocument().ShortLinks);
    EXPECT_EQ(ScanLookUpFile(CurrentDocument().hSecondaryFile, "Far"), nullptr);
    EXPECT_EQ(CurrentDocument().hPassWords, 0u);
    NodeObjectAttributes Typed = Colours;
    SetTypeDefintions(&Typed, "Warn");
    EXPECT_EQ(Typed.RegFgClr, Colours.RegFgClr);
    {
      DocumentInForce Inner(pA);  // a nested scope sees its own document and puts B back
      EXPECT_EQ(&CurrentDocument(), pA);
    }
    EXPECT_EQ(&CurrentDocument(), pB);
  }
  EXPECT_EQ(&CurrentDocument(), FirstDocument());
  DocumentInForce InForce(pA);
  NodeObjectAttributes Colours{};
  SetNodeAttr(&Colours);
  EXPECT_EQ(Colours.RegFgClr, -2);
  EXPECT_TRUE(CurrentDocument().ShortLinks);
  EXPECT_STREQ(ScanLookUpFile(CurrentDocument().hSecondaryFile, "Far"), "FAR.TXT");
  EXPECT_EQ(ListSize(CurrentDocument().hPassWords), 2u);
}

TEST_F(Documents, ReaderLevelIsKeptPerDocument) {
  {
    DocumentInForce InForce(pA);
    GetProfile(Dir.c_str(), "A.TXT", 0);
    qvm::AnswerPassWord("two");
    EXPECT_TRUE(CheckSecLevel(2, qvm::RecordingWindow()));
  }
  DocumentInForce InForce(pB);
  GetProfile(Dir.c_str(), "A.TXT", 0);  // the same password file, but no password given here yet
  EXPECT_FALSE(CurrentDocument().PassWordGiven);
  qvm::AnswerPassWord("one");
  EXPECT_FALSE(CheckSecLevel(2, qvm::RecordingWindow()));
  EXPECT_EQ(pA->UserSecurityLevel, 2);
  EXPECT_EQ(pB->UserSecurityLevel, 1);
}

TEST_F(Documents, AnotherThreadSeesTheDocumentItPutInForce) {
  {
    DocumentInForce InForce(pA);
    GetProfile(Dir.c_str(), "A.TXT", 0);
  }
  QvDocument *pSeen = nullptr, *pSeenAfter = nullptr;
  std::thread Worker([&] {
    DocumentInForce InForce(pA);
    pSeen = &CurrentDocument();
  });
  Worker.join();
  std::thread Plain([&] { pSeenAfter = &CurrentDocument(); });
  Plain.join();
  EXPECT_EQ(pSeen, pA);
  EXPECT_EQ(pSeenAfter, FirstDocument());
  EXPECT_EQ(&CurrentDocument(), FirstDocument());  // this thread never put A in force
}

TEST_F(Documents, LastHolderFreesTheDocument) {
  HoldDocument(pB);
  ReleaseDocument(pB);
  EXPECT_EQ(pB->Holders.load(), 1);  // still held by the fixture
  HoldDocument(FirstDocument());
  ReleaseDocument(FirstDocument());
  ReleaseDocument(FirstDocument());  // dropping past the last holder never frees the first one
  EXPECT_EQ(&CurrentDocument(), FirstDocument());
  HoldDocument(FirstDocument());
}

}  // namespace
