// Print Top, Print List and the print settings dialog, in headless viewer windows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/os.h"
#include "printfix.h"
#include "viewer/print/printdest.h"
#include "viewer/print/printids.h"
#include "viewer/print/printnodes.h"
#include "viewer/window/menuids.h"
#include "tests/viewer/window/viewertest.h"

namespace {

using pmtest::AnswerStep;
using qvpt::CrLf;
using qvpt::TitleLine;

// Runs the print menu commands in headless viewer windows and compares the output files, or the
// boxes shown, with what is expected. A printing test sets the destination in PSM and through
// SetPrintDestStr, shows its nodes, sends the command and reads the result back. The dialog tests
// script their answers through RunSettings and check the outcome. PSM, PrintTo, LongPrintFile and
// the LPT environment variables belong to the whole process, so a test sets what it relies on and
// removes its variables.
void PrintToFile(const std::string &Path) {
  PSM.PrintDest = FILEDEST;
  snprintf(PSM.FileName, sizeof(PSM.FileName), "%s", Path.c_str());
  SetPrintDestStr(FILEDEST, PSM.FileName);
}

qvt::NodeParts NodeWith(const std::string &Name, std::vector<std::string> Lines) {
  qvt::NodeParts S;
  S.Name = Name;
  S.Title = Name;
  S.Lines = std::move(Lines);
  return S;
}

// The boxes shown since the last clear that were message boxes.
std::vector<pmtest::ShownBox> MessageBoxes() {
  std::vector<pmtest::ShownBox> Boxes;
  for (const auto &B : pmtest::TdShown())
    if (B.isMessageBox)
      Boxes.push_back(B);
  return Boxes;
}

// The pointer leads into Box and is good no longer than Box is; null when the box had no such
// item.
const pmtest::ShownItem *Item(const pmtest::ShownBox &Box, ULONG id) {
  for (const auto &I : Box.items)
    if (I.id == id)
      return &I;
  return nullptr;
}

TEST(PrintTop, TwoPrintsFollowWhatTheFileHeld) {
  qvt::Viewer V = qvt::OpenViewer();
  const std::string Out = qvt::TempDir() + "top.prn";
  // Longer than the new text, so that writing from the start of the file would leave a visible
  // tail, just as replacing the file would lose the old page.
  qvpt::WriteBytes(Out, "old page, longer than what follows, and kept\r\n");
  PrintToFile(Out);
  V.Show(qvt::MakeNode(NodeWith("First", {"alpha", "", "beta"})));
  V.Command(IDM_PRINTTOP);
  V.Show(qvt::MakeNode(NodeWith("Second", {"gamma"})));
  V.Command(IDM_PRINTTOP);
  EXPECT_EQ(qvpt::ReadBytes(Out),
            "old page, longer than what follows, and kept\r\n" + CrLf({"alpha", "", "beta", "gamma"}));
  V.Close();
}

TEST(PrintTop, NullLinePrintsAsAnEmptyOne) {
  const std::string Out = qvt::TempDir() + "null.prn";
  HFILE h = QV_INVALID_HFILE;
  ASSERT_EQ(OpenPrintDest(Out.c_str(), FILEDEST, FileOpen::Replace, &h), NO_ERROR);
  char First[] = "first";
  // A null entry still counts as a line: it yields a bare CR LF and is not skipped.
  PSZ Lines[] = {First, nullptr};
  Print(Lines, 2, h);
  DosClose(h);
  EXPECT_EQ(qvpt::ReadBytes(Out), "first\r\n\r\n");
}

TEST(PrintList, PathInTravelOrderEachUnderItsTitleLine) {
  qvt::Viewer V = qvt::OpenViewer();
  const std::string Out = qvt::TempDir() + "list.prn";
  std::remove(Out.c_str());
  PrintToFile(Out);
  // Names around the 80-column width: "One" gets 77 dashes, 80 letters fit with none, and the 100
  // are cut to the first 80, losing the x's.
  const std::string Name80(80, 'E');
  const std::string Name100 = std::string(80, 'H') + std::string(20, 'x');
  V.Show(qvt::MakeNode(NodeWith("One", {"one"})));
  V.Show(qvt::MakeNode(NodeWith(Name80, {"two"})));
  V.Show(qvt::MakeNode(NodeWith(Name100, {"three", ""})));
  V.Command(IDM_PRINTLIST);
  EXPECT_EQ(qvpt::ReadBytes(Out), TitleLine("One", 80) + CrLf({"one"}) + Name80 + "\r\n" +
                                      CrLf({"two"}) + std::string(80, 'H') + "\r\n" +
                                      CrLf({"three", ""}));
  V.Close();
}

TEST(PrintList, EmptyStackPrintsTheShownNodeAloneAndAppends) {
  qvt::Viewer V = qvt::OpenViewer();
  const std::string Out = qvt::TempDir() + "single.prn";
  qvpt::WriteBytes(Out, "before\r\n");
  PrintToFile(Out);
  V.Show(qvt::MakeNode(NodeWith("Only", {"text"})));
  V.Command(IDM_PRINTLIST);
  EXPECT_EQ(qvpt::ReadBytes(Out), "before\r\n" + TitleLine("Only", 80) + CrLf({"text"}));
  V.Close();
}

TEST(PrintTop, DestinationThatCannotOpenIsReported) {
  qvt::Viewer V = qvt::OpenViewer();
  V.Show(qvt::MakeNode(NodeWith("Node", {"text"})));
  setenv("LPT3", "/nonexistent-qv-dir/printer.out", 1);
  PSM.PrintDest = LPT3;
  SetPrintDestStr(LPT3, "");
  // Clears what came before, so that Boxes[0] is Print Top's message and Boxes[1] Print List's.
  pmtest::TdClearShown();
  V.Command(IDM_PRINTTOP);
  unsetenv("LPT3");
  // The second failure is of another kind: a file destination without a name, which is reported
  // without naming a path.
  PrintToFile("");
  V.Command(IDM_PRINTLIST);
  const auto Boxes = MessageBoxes();
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_NE(Boxes[0].caption.find("Print Top"), std::string::npos) << Boxes[0].caption;
  EXPECT_NE(Boxes[0].text.find("LPT3"), std::string::npos) << Boxes[0].text;
  EXPECT_NE(Boxes[0].text.find("/nonexistent-qv-dir/printer.out"), std::string::npos) << Boxes[0].text;
  EXPECT_NE(Boxes[0].text.find("does not exist"), std::string::npos) << Boxes[0].text;
  EXPECT_NE(Boxes[1].caption.find("Print List"), std::string::npos) << Boxes[1].caption;
  EXPECT_NE(Boxes[1].text.find("no output file"), std::string::npos) << Boxes[1].text;
  V.Close();
}

// A file that Print All holds (it opens its output this way) is not printed into by Print Top
// or Print List: each is refused with a message and the file keeps only Print All's output.
TEST(PrintTop, AFileAnotherPrintHoldsIsRefusedAndKeptWhole) {
  qvt::Viewer V = qvt::OpenViewer();
  const std::string Out = qvt::TempDir() + "held.prn";
  qvpt::WriteBytes(Out, "old");
  HFILE Held = QV_INVALID_HFILE;
  ASSERT_EQ(OpenPrintDest(Out.c_str(), FILEDEST, FileOpen::Replace, &Held), NO_ERROR);
  ULONG Written = 0;
  DosWrite(Held, "whole tree\r\n", 12, &Written);
  HFILE Second = QV_INVALID_HFILE;
  // The hold counts within the same process too, and a refused open leaves the handle invalid.
  EXPECT_EQ(OpenPrintDest(Out.c_str(), FILEDEST, FileOpen::Replace, &Second), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Second, QV_INVALID_HFILE);
  PrintToFile(Out);
  V.Show(qvt::MakeNode(NodeWith("Node", {"text"})));
  pmtest::TdClearShown();
  V.Command(IDM_PRINTTOP);
  V.Command(IDM_PRINTLIST);
  const auto Boxes = MessageBoxes();
  ASSERT_EQ(Boxes.size(), 2u);
  for (const auto &B : Boxes)
    EXPECT_NE(B.text.find("in use"), std::string::npos) << B.text;
  EXPECT_EQ(qvpt::ReadBytes(Out), "whole tree\r\n");
  DosClose(Held);
  V.Command(IDM_PRINTTOP);  // once the file is free it is printed into again
  EXPECT_EQ(qvpt::ReadBytes(Out), "whole tree\r\n" + CrLf({"text"}));
  V.Close();
}

TEST(PrintTop, RedirectedPortAddsToItsFile) {
  qvt::Viewer V = qvt::OpenViewer();
  const std::string Out = qvt::TempDir() + "lpt2.prn";
  qvpt::WriteBytes(Out, "earlier\r\n");
  setenv("LPT2", Out.c_str(), 1);
  PSM.PrintDest = LPT2;
  SetPrintDestStr(LPT2, "");
  V.Show(qvt::MakeNode(NodeWith("Node", {"to the port"})));
  V.Command(IDM_PRINTTOP);
  unsetenv("LPT2");
  EXPECT_EQ(qvpt::ReadBytes(Out), "earlier\r\nto the port\r\n");
  V.Close();
}

TEST(SetPrintDestStr, PortNamesFileNamesAndOtherValues) {
  struct Case {
    BYTE Dest;
    const char *pFile;
    const char *Expected;
  };
  // A port ignores the file argument, null included, while for a file a null name counts as an
  // empty one.
  const Case Cases[] = {
      {LPT1, "x", "LPT1"}, {LPT4, nullptr, "LPT4"}, {COM1, "x", "COM1"}, {COM4, "x", "COM4"},
      {FILEDEST, "out.txt", "out.txt"}, {FILEDEST, "", ""}, {FILEDEST, nullptr, ""},
  };
  for (const Case &C : Cases) {
    SetPrintDestStr(C.Dest, C.pFile);
    EXPECT_STREQ(PrintTo, C.Expected) << int(C.Dest);
  }
  // Sets a known name first: 9 lies past the destinations 0 to 8 and must leave PrintTo at COM2.
  SetPrintDestStr(COM2, nullptr);
  SetPrintDestStr(9, "ignored");
  EXPECT_STREQ(PrintTo, "COM2");
  // 301 characters, far beyond the 99 that PSM.FileName can hold: PrintTo is not bound by the
  // record's size.
  const std::string Long = "/" + std::string(300, 'f');  // a path is kept whole
  SetPrintDestStr(FILEDEST, Long.c_str());
  EXPECT_EQ(std::string(PrintTo), Long);
}

struct DialogRun {
  pmtest::ShownBox Box;
  ULONG Result = 0;
};

// Queues the answers before sending the command that opens the dialog; when Command returns, the
// dialog has ended and its result is on record. The last settings dialog shown is taken; if there
// was none, Box keeps its default.
DialogRun RunSettings(qvt::Viewer &V, const std::vector<AnswerStep> &Steps) {
  pmtest::TdClearShown();
  pmtest::TdQueueAnswer(Steps);
  V.Command(IDM_PRINTSET);
  DialogRun R;
  for (const auto &B : pmtest::TdShown())
    if (!B.isMessageBox && B.dialogId == IDD_PRINTSET)
      R.Box = B;
  R.Result = R.Box.result;
  return R;
}

// The settings in force after a dialog: the record's destination and file, and PrintTo.
void ExpectSettings(BYTE Dest, const char *pFileName, const char *pPrintTo, int Where) {
  // Where goes into the failure text to tell several calls in one test apart.
  EXPECT_EQ(PSM.PrintDest, Dest) << Where;
  EXPECT_STREQ(PSM.FileName, pFileName) << Where;
  EXPECT_STREQ(PrintTo, pPrintTo) << Where;
}

AnswerStep Press(ULONG id) { return {AnswerStep::Press, id, "", 0}; }
AnswerStep Check(ULONG id) { return {AnswerStep::Check, id, "", 0}; }
AnswerStep Type(ULONG id, const std::string &Text) { return {AnswerStep::Type, id, Text, 0}; }

TEST(PrintSettings, FieldShowsTheStoredNameWithAPortAndOkKeepsIt) {
  qvt::Viewer V = qvt::OpenViewer();
  PSM = {};
  PSM.PrintDest = LPT2;
  snprintf(PSM.FileName, sizeof(PSM.FileName), "keep.prn");
  DialogRun R = RunSettings(V, {Press(DID_OK)});
  EXPECT_EQ(R.Box.caption, "Quorvane/PM: Print Settings");
  ASSERT_NE(Item(R.Box, IDE_FILENAME), nullptr);
  EXPECT_EQ(Item(R.Box, IDE_FILENAME)->text, "keep.prn");
  // The button ids follow the destinations in order, so LPT2 is IDR_LPT1 + 1, the one button of
  // the nine to be checked.
  for (USHORT id = IDR_LPT1; id <= IDR_TOFILE; id++)
    EXPECT_EQ(Item(R.Box, id)->checked, id == IDR_LPT1 + 1) << id;
  EXPECT_EQ(R.Result, DID_OK);
  ExpectSettings(LPT2, "keep.prn", "LPT2", 0);
  V.Close();
}

TEST(PrintSettings, EachButtonChoosesItsDestination) {
  qvt::Viewer V = qvt::OpenViewer();
  const char *Names[] = {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4", "to.prn"};
  for (USHORT id = IDR_LPT1; id <= IDR_TOFILE; id++) {
    PSM = {};
    // Starts from another destination than the one picked, so that a button that did nothing would
    // be noticed.
    PSM.PrintDest = (id == IDR_LPT1) ? COM3 : LPT1;
    RunSettings(V, {Check(id), Type(IDE_FILENAME, "to.prn"), Press(DID_OK)});
    // The id's distance from IDR_LPT1 is the destination: COM1's button is 4 on, giving 4 and
    // Names[4]. The typed name is stored even when a port is picked.
    ExpectSettings(static_cast<BYTE>(id - IDR_LPT1), "to.prn", Names[id - IDR_LPT1], id);
  }
  V.Close();
}

TEST(PrintSettings, CancelAfterSeveralClicksRestoresTheDestination) {
  qvt::Viewer V = qvt::OpenViewer();
  PSM = {};
  PSM.PrintDest = COM1;
  snprintf(PSM.FileName, sizeof(PSM.FileName), "a.prn");
  SetPrintDestStr(COM1, "");
  // Passes through the file button and ends on LPT3, so Cancel has to go back to the COM1 from
  // before the dialog, not to the previous click.
  DialogRun R = RunSettings(V, {Check(IDR_TOFILE), Type(IDE_FILENAME, "b.prn"), Check(IDR_LPT1 + 2),
                                Press(DID_CANCEL)});
  EXPECT_EQ(R.Result, DID_CANCEL);
  ExpectSettings(COM1, "a.prn", "COM1", 0);
  V.Close();
}

// A name longer than the settings record holds prints into that file and stays the name in
// force; one that fits goes into the record again.
TEST(PrintSettings, ANameTooLongForTheRecordPrintsAndStaysInForce) {
  qvt::Viewer V = qvt::OpenViewer();
  std::string Folder = qvt::TempDir();
  // Adds 41 characters a round, as mkdir makes one level at a time. From a 20-character folder the
  // lengths run 61, 102, 143, 184: four levels.
  while (Folder.size() < 150) {
    Folder += std::string(40, 'd') + "/";
    mkdir(Folder.c_str(), 0755);
  }
  const std::string Long = Folder + "out.prn";
  PSM = {};
  RunSettings(V, {Check(IDR_TOFILE), Type(IDE_FILENAME, Long), Press(DID_OK)});
  // The record cannot hold the name and is left empty rather than with a cut one; LongPrintFile
  // and PrintTo carry it whole.
  ExpectSettings(FILEDEST, "", Long.c_str(), 0);
  EXPECT_EQ(std::string(LongPrintFile), Long);
  V.Show(qvt::MakeNode(NodeWith("First", {"alpha"})));
  V.Command(IDM_PRINTTOP);
  EXPECT_EQ(qvpt::ReadBytes(Long), CrLf({"alpha"}));
  DialogRun R = RunSettings(V, {Press(DID_OK)});  // the field shows it whole, and OK keeps it
  ASSERT_NE(Item(R.Box, IDE_FILENAME), nullptr);
  EXPECT_EQ(Item(R.Box, IDE_FILENAME)->text, Long);
  ExpectSettings(FILEDEST, "", Long.c_str(), 1);
  // The longest name that leaves room for the closing null. Once it is in the record,
  // LongPrintFile must be empty again, so that one name is in force.
  const std::string Fits(sizeof(PSM.FileName) - 1, 'f');
  RunSettings(V, {Type(IDE_FILENAME, Fits), Press(DID_OK)});
  ExpectSettings(FILEDEST, Fits.c_str(), Fits.c_str(), 2);
  EXPECT_STREQ(LongPrintFile, "");
  V.Close();
}

TEST(PrintSettings, UnterminatedStoredNameIsCutNotOverrun) {
  qvt::Viewer V = qvt::OpenViewer();
  PSM.PrintDest = FILEDEST;
  // Leaves no byte for a closing null. Of the 100 z's the last gives way to one, so 99 show in the
  // field and in PrintTo.
  memset(PSM.FileName, 'z', sizeof(PSM.FileName));  // as a damaged settings file could leave it
  DialogRun R = RunSettings(V, {Press(DID_OK)});
  ASSERT_NE(Item(R.Box, IDE_FILENAME), nullptr);
  EXPECT_EQ(Item(R.Box, IDE_FILENAME)->text, std::string(99, 'z'));
  EXPECT_EQ(std::string(PrintTo), std::string(99, 'z'));
  V.Close();
}

}  // namespace
