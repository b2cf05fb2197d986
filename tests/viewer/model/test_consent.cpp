// Files that a document reads through ;show() and ;file(): a bounded part of a huge file, and
// the reader's answer before a file outside the document's folders is read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "listhndl/listhndl.h"
#include "modeltest.h"
#include "viewer/model/consent.h"

namespace {

// Resident memory of this process, in bytes.
long long ResidentBytes() {
  std::ifstream Status("/proc/self/status");
  for (std::string Line; std::getline(Status, Line);)
    if (Line.rfind("VmRSS:", 0) == 0) return std::stoll(Line.substr(6)) * 1024;
  return 0;
}

std::vector<std::string> Lines(ULONG hList) {
  std::vector<std::string> Out;
  for (auto *p = static_cast<PSZ>(Reset(hList)); p; p = static_cast<PSZ>(NextElement(hList))) Out.push_back(p);
  return Out;
}

std::string Real(const std::string &Path) {
  char Buf[PATH_MAX] = "";
  return realpath(Path.c_str(), Buf) ? std::string(Buf) : std::string();
}

class ShowBound : public ::testing::Test {
 protected:
  void SetUp() override { qvm::ResetModel(); }
  void TearDown() override { qvm::ResetModel(); }
};

TEST_F(ShowBound, AHugeFileIsShownInPartWithALineSayingTheRestIsLeftOut) {
  // A sparse GiB (one line of text, then NUL bytes the reader hands out in pieces), and a file
  // of more lines than are taken.
  const std::string Huge = qvm::WriteFile("show/huge.txt", "the first line\n");
  ASSERT_EQ(truncate(Huge.c_str(), 1LL << 30), 0);
  const std::string Many = qvm::WriteFile("show/many.txt", std::string(ShowMaxLines + 5000, '\n'));
  struct Case {
    std::string Path;
    unsigned long long Size;  // of the file
    bool ByLines;             // stopped by the count of lines, else by the bytes read
  };
  const Case Cases[] = {{Huge, 1ULL << 30, false}, {Many, ShowMaxLines + 5000, true}};
  for (const Case &C : Cases) {
    const long long Before = ResidentBytes();
    ULONG hText = CreateList();
    ASSERT_EQ(ShowFunc(hText, C.Path.c_str(), qvm::RecordingWindow()), 0) << C.Path;
    EXPECT_LT(ResidentBytes() - Before, 256LL << 20) << C.Path;  // the whole huge file takes a GiB
    const std::vector<std::string> Got = Lines(hText);
    DeleteCompleteList(hText);
    unsigned long Taken = 0, Read = 0;
    unsigned long long Size = 0;
    ASSERT_FALSE(Got.empty());
    ASSERT_EQ(sscanf(Got.back().c_str(), ShowLeftOutText, &Taken, &Read, &Size), 3) << Got.back();
    char Again[200];  // the whole line is that text, nothing after it
    snprintf(Again, sizeof(Again), ShowLeftOutText, Taken, Read, Size);
    EXPECT_EQ(Got.back(), Again);
    EXPECT_EQ(Size, C.Size) << C.Path;
    EXPECT_EQ(Taken, Got.size() - 1) << C.Path;
    if (C.ByLines) {
      EXPECT_EQ(Taken, ShowMaxLines);
      EXPECT_EQ(Read, ShowMaxLines);  // one byte a line
    } else {
      EXPECT_EQ(Got.front(), "the first line");
      EXPECT_GE(Read, ShowMaxBytes);
      EXPECT_LT(Read, ShowMaxBytes + MyMaxSize);  // no more than the piece that passed the bound
    }
  }
  ULONG hText = CreateList();  // a file that ends within the bound has no such line
  ASSERT_EQ(ShowFunc(hText, qvm::WriteFile("show/small.txt", "a\nb\n").c_str(), qvm::RecordingWindow()), 0);
  EXPECT_EQ(Lines(hText), (std::vector<std::string>{"a", "b"}));
  DeleteCompleteList(hText);
  unlink(Huge.c_str());
}

// A document in D/ whose search path is P/; O/ lies outside both.
class OutsideFiles : public ::testing::Test {
 protected:
  std::string D, P, O;
  ULONG hPath = 0;
  void SetUp() override {
    qvm::ResetModel();
    D = qvm::TempDir() + "doc/";
    P = qvm::TempDir() + "path/";
    O = qvm::TempDir() + "out/";
    qvm::WriteFile("doc/START.TXT", ";start(S)\r\ns\r\n;end(S)\r\n");
    qvm::WriteFile("doc/sub/IN.TXT", "inside\r\n");
    qvm::WriteFile("path/ONPATH.TXT", "on the path\r\n");
    qvm::WriteFile("out/OUT.TXT", "outside\r\n");
    qvm::WriteFile("out/NODES.TXT", ";start(Far)\r\nfar away\r\n;end(Far)\r\n");
    unlink((D + "link.txt").c_str());
    ASSERT_EQ(symlink((O + "OUT.TXT").c_str(), (D + "link.txt").c_str()), 0);
    hPath = CreateList();
    AddToEnd(hPath, strdup(P.c_str()));
    QvDocument &Doc = CurrentDocument();
    Doc.StartDir = D;
    Doc.StartFile = "START.TXT";
    Doc.RealPath = Real(D + "START.TXT");
    Doc.hQVPath = hPath;
  }
  void TearDown() override {
    qvm::ResetModel();
    DeleteCompleteList(hPath);
  }
  // Shows the file Target names as a ;show() would; its lines, or {"<refused>"}.
  std::vector<std::string> Show(const std::string &Target) {
    ULONG hText = CreateList();
    std::vector<std::string> Got = ShowFunc(hText, Target.c_str(), qvm::RecordingWindow()) == 0
                                       ? Lines(hText)
                                       : std::vector<std::string>{"<refused>"};
    DeleteCompleteList(hText);
    return Got;
  }
  static std::vector<pmtest::ShownBox> Asked() {
    std::vector<pmtest::ShownBox> Boxes;
    for (const auto &B : pmtest::TdShown())
      if (B.dialogId == ConsentDlgId) Boxes.push_back(B);
    return Boxes;
  }
  static std::string ItemText(const pmtest::ShownBox &B, ULONG Id) {
    for (const auto &I : B.items)
      if (I.id == Id) return I.text;
    return "<none>";
  }
};

TEST_F(OutsideFiles, TheDocumentsFoldersAreReadWithoutAsking) {
  EXPECT_EQ(Show(D + "sub/IN.TXT"), (std::vector<std::string>{"inside"}));
  EXPECT_EQ(Show("ONPATH.TXT"), (std::vector<std::string>{"on the path"}));
  EXPECT_NE(GetNode("START.TXT", D.c_str(), "S", qvm::Hmq(), qvm::RecordingWindow()), nullptr);
  EXPECT_TRUE(Asked().empty());
}

TEST_F(OutsideFiles, DontRunOrEscReadsNothingAndTheDialogNamesTheFile) {
  pmtest::TdAnswerPress(DID_CANCEL);  // Don't run; the next one finds no answer: Esc
  for (const std::string &Target : {O + "OUT.TXT", D + "link.txt"})  // a link out counts as out
    EXPECT_EQ(Show(Target), (std::vector<std::string>{"<refused>"})) << Target;
  EXPECT_EQ(GetNode("NODES.TXT", O.c_str(), "Far", qvm::Hmq(), qvm::RecordingWindow()), nullptr);
  const auto Boxes = Asked();
  ASSERT_EQ(Boxes.size(), 3u);  // refused, so asked each time
  EXPECT_EQ(Boxes[0].caption, "Quorvane/PM: Read a File?");
  EXPECT_EQ(ItemText(Boxes[0], ConsentWhatId), Real(O + "OUT.TXT"));
  EXPECT_EQ(ItemText(Boxes[1], ConsentWhatId), Real(O + "OUT.TXT"));
  EXPECT_EQ(ItemText(Boxes[2], ConsentWhatId), Real(O + "NODES.TXT"));
  EXPECT_TRUE(qvm::Drain().empty());  // the refused node posted nothing
}

TEST_F(OutsideFiles, RunIsAskedOnceForTheDocumentAndNotForAnother) {
  pmtest::TdAnswerPress(DID_OK);
  EXPECT_EQ(Show(O + "OUT.TXT"), (std::vector<std::string>{"outside"}));
  EXPECT_NE(GetNode("NODES.TXT", O.c_str(), "Far", qvm::Hmq(), qvm::RecordingWindow()), nullptr);
  EXPECT_EQ(Asked().size(), 1u);
  qvm::Drain();
  QvDocument *pOther = NewDocument();  // a document of its own in O/: D/ is outside for it
  ASSERT_NE(pOther, nullptr);
  pOther->StartDir = O;
  pOther->RealPath = Real(O + "NODES.TXT");
  {
    DocumentInForce InForce(pOther);
    EXPECT_EQ(Show(O + "OUT.TXT"), (std::vector<std::string>{"outside"}));
    EXPECT_EQ(Show(D + "sub/IN.TXT"), (std::vector<std::string>{"<refused>"}));
  }
  ReleaseDocument(pOther);
  EXPECT_EQ(Asked().size(), 2u);
}

}  // namespace
