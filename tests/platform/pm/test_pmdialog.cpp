// Dialogs and message boxes: templates, WM_INITDLG with its parameter, the result of
// WinDismissDlg, the owner disabled while other windows keep working, list boxes, radio
// groups, hidden entry fields, keyboard use, scripted answers and what was recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pmtestenv.h"

namespace {

// The tables as a program declares them.
const DLGITEMDEF kSearchItems[] = {
    {DLGC_STATIC, 101, "Enter Search Word:", 4, 26, 80, 8, 0, nullptr},
    {DLGC_ENTRYFIELD, 202, "", 88, 26, 150, 8, WS_TABSTOP | ES_MARGIN, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 30, 4, 50, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 140, 4, 50, 14, WS_TABSTOP, nullptr},
};
// The final 4 is the number of entries in kSearchItems and must change with the table. The order
// counts too: a recorded box lists its items in table order, so the tests find field 202 at
// items[1].
const DLGTEMPLATEDEF kSearch = {200, "Quorvane/PM: Search", 0, 0, 245, 42, 0, kSearchItems, 4};

const DLGITEMDEF kPasswordItems[] = {
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 30, 9, 55, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 138, 9, 54, 14, WS_TABSTOP, nullptr},
    {DLGC_STATIC, 101, "Enter Password:", 3, 29, 68, 8, 0, nullptr},
    {DLGC_HIDDENENTRY, 102, "", 72, 30, 164, 8, WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, nullptr},
};
const DLGTEMPLATEDEF kPassword = {100, "Quorvane/PM: Password", 5, 97, 245, 42, 0, kPasswordItems, 4};

// ListDlg, VirtualRows::Proc and RowPictures::Proc all work on this one table, so a changed id or
// order touches each of their tests.
const DLGITEMDEF kListItems[] = {
    {DLGC_LISTBOX, 360, nullptr, 8, 24, 300, 56, WS_TABSTOP, nullptr},
    {DLGC_DEFPUSHBUTTON, 370, "Return to", 8, 4, 60, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 80, 4, 60, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, 380, "Copy forward", 150, 4, 70, 14, WS_TABSTOP, nullptr},
};
const DLGTEMPLATEDEF kList = {350, "Quorvane/PM: List of Nodes", 0, 0, 321, 87, 0, kListItems, 4};

// Only 451 carries WS_GROUP, which puts 452 and 453 in its group. The three ids must stay
// consecutive, as PrintDlg recognises them by the range 451 to 453.
const DLGITEMDEF kPrintItems[] = {
    {DLGC_RADIOBUTTON, 451, "LPT1", 8, 70, 40, 10, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_RADIOBUTTON, 452, "LPT2", 8, 58, 40, 10, 0, nullptr},
    {DLGC_RADIOBUTTON, 453, "To File:", 8, 46, 50, 10, 0, nullptr},
    {DLGC_ENTRYFIELD, 460, "", 60, 46, 80, 8, WS_TABSTOP, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "OK", 8, 4, 40, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 60, 4, 40, 14, WS_TABSTOP, nullptr},
};
const DLGTEMPLATEDEF kPrint = {450, "Quorvane/PM: Print Settings", 0, 0, 152, 92, 0, kPrintItems, 6};

// ---- dialog procedures in the style of a program ----------------------------------------

struct State {
  // Address of the caller's word, borrowed from the create parameter of WinDlgBox; good only while
  // that variable lives.
  char **ppWord = nullptr;
  // Starts as true, so a test that expects false also proves that the command arrived.
  bool ownerEnabledAtCommand = true;
  HWND owner = 0;
  std::vector<USHORT> controls;   // WM_CONTROL ids in order
  // -2 is neither a row nor LIT_NONE, so a selection that was never stored can be told from an
  // empty one.
  SHORT selection = -2;
  USHORT dest = 0;
  std::string typed;
};
State gState;

// Edits the caller's string in place: WM_INITDLG copies it into field 202 and OK replaces it. The
// create parameter must point to a char pointer, since it is dereferenced without a check; the
// char pointer itself may be null and then leaves the field empty.
MRESULT EXPENTRY SearchDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      gState.ppWord = static_cast<char **>(PVOIDFROMMP(mp2));
      if (*gState.ppWord) WinSetDlgItemText(hwnd, 202, *gState.ppWord);
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 202));
      // TRUE says that the procedure has set the focus itself; with FALSE the dialog would choose
      // the focus and undo the line above.
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      // Asked before WinDismissDlg, because ending the dialog enables the owner again.
      if (gState.owner) gState.ownerEnabledAtCommand = WinIsWindowEnabled(gState.owner) != FALSE;
      if (SHORT1FROMMP(mp1) == DID_OK) {
        char buffer[100];
        WinQueryDlgItemText(hwnd, 202, sizeof(buffer), buffer);
        // The new text is already in buffer when the old string is freed. The replacement comes
        // from strdup, so the caller must release it with free; an empty field gives a null
        // pointer instead of "".
        std::free(*gState.ppWord);
        *gState.ppWord = buffer[0] ? strdup(buffer) : nullptr;
        // The results are the literals 1 for OK and 2 for Cancel, which the tests compare with
        // what RunSearch returns.
        WinDismissDlg(hwnd, 1);
      } else if (SHORT1FROMMP(mp1) == DID_CANCEL) {
        WinDismissDlg(hwnd, 2);
      }
      // Commands stop here, so the default procedure does not dismiss the dialog with a result of
      // its own; an id other than OK or Cancel leaves it open.
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

// Fills the list, notes each control that reports, and stores the chosen row when a button ends
// the dialog. The button's id becomes the result, so pressing 370 makes WinDlgBox return 370.
MRESULT EXPENTRY ListDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      for (const char *title : {"Two", "One", "Zero"})
        WinSendDlgItemMsg(hwnd, 360, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(title));
      // Inserting at 0 pushes the earlier rows down: the list ends as Three, Two, One, Zero, and
      // index 2 is "One".
      WinSendDlgItemMsg(hwnd, 360, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("Three"));
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 360));
      return MRFROMLONG(TRUE);
    case WM_CONTROL:
      // The low half of mp1 is the control's id. The notification code in the high half is
      // ignored, so any kind of notification adds an entry.
      gState.controls.push_back(SHORT1FROMMP(mp1));
      return nullptr;
    case WM_COMMAND:
      // Queried while the list box still exists. The cast to SHORT turns the unsigned 16-bit reply
      // 0xFFFF into -1, which is LIT_NONE.
      gState.selection = static_cast<SHORT>(SHORT1FROMMR(
          WinSendDlgItemMsg(hwnd, 360, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
      WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY PrintDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      // Setting the check by message sends no WM_CONTROL, so 452 must not appear in
      // gState.controls.
      WinSendDlgItemMsg(hwnd, 452, BM_SETCHECK, MPFROMSHORT(1), nullptr);
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 451));
      return MRFROMLONG(TRUE);
    case WM_CONTROL:
      gState.controls.push_back(SHORT1FROMMP(mp1));
      // Field 460 also sends WM_CONTROL; the range test keeps its id out of dest.
      if (SHORT1FROMMP(mp1) >= 451 && SHORT1FROMMP(mp1) <= 453) gState.dest = SHORT1FROMMP(mp1);
      return nullptr;
    case WM_COMMAND: {
      char buffer[100];
      WinQueryDlgItemText(hwnd, 460, sizeof(buffer), buffer);
      gState.typed = buffer;
      WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    }
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

// Takes a copy of the password on OK, then lets the default procedure end the dialog with the
// button's id. The copy must come first, while the field is still there.
MRESULT EXPENTRY PasswordDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
    char buffer[100];
    WinQueryDlgItemText(hwnd, 102, sizeof(buffer), buffer);
    gState.typed = buffer;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Gives each test a sized, visible frame as owner, with empty records of boxes, answers and
// messages. The string in word belongs to the fixture, though SearchDlg may free and replace it
// during a box.
class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // This runs before each test, so registering a template that is already known has to succeed
    // as well.
    ASSERT_TRUE(PmRegisterDialog(&kSearch));
    ASSERT_TRUE(PmRegisterDialog(&kPassword));
    ASSERT_TRUE(PmRegisterDialog(&kList));
    ASSERT_TRUE(PmRegisterDialog(&kPrint));
    gState = State();
    frame = pmt::MakeFrame(FCF_TITLEBAR | FCF_SIZEBORDER, &client);
    ASSERT_NE(frame, 0u);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW);
    pmtest::TdClearShown();
    pmtest::TdClearAnswers();
    // Creating and sizing the frame leaves messages behind; they are run off first and the log is
    // cleared afterwards, so it holds only what the test causes.
    pmt::Idle();
    pmt::Log().clear();
  }
  void TearDown() override {
    WinDestroyWindow(frame);
    // word may be null here, which free accepts.
    std::free(word);
  }
  ULONG RunSearch() { return WinDlgBox(HWND_DESKTOP, frame, SearchDlg, 0, 200, &word); }
  HWND frame = 0, client = 0;
  char *word = nullptr;
};

TEST_F(Dialog, TypedTextAndTheButtonPressedComeBack) {
  // Must come from the malloc family, because SearchDlg frees it when OK is pressed.
  word = strdup("old");
  pmtest::TdAnswerTypeAndPress(202, "hello", DID_OK);
  EXPECT_EQ(RunSearch(), 1u);
  ASSERT_NE(word, nullptr);
  EXPECT_STREQ(word, "hello");
  ASSERT_EQ(pmtest::TdShown().size(), 1u);
  const pmtest::ShownBox &box = pmtest::TdShown()[0];
  EXPECT_FALSE(box.isMessageBox);
  EXPECT_EQ(box.dialogId, 200u);
  EXPECT_EQ(box.caption, "Quorvane/PM: Search");
  EXPECT_EQ(box.result, 1u);
  EXPECT_TRUE(box.answered);
  // Recorded as WM_INITDLG left it, before the answer was typed.
  ASSERT_EQ(box.items.size(), 4u);
  EXPECT_EQ(box.items[0].text, "Enter Search Word:");
  EXPECT_EQ(box.items[1].id, 202u);
  EXPECT_EQ(box.items[1].text, "old");
}

TEST_F(Dialog, CancelAndUnansweredBoxesEndWithCancel) {
  word = strdup("kept");
  pmtest::TdAnswerPress(DID_CANCEL);
  // The Cancel branch of SearchDlg does not touch the string, so "kept" survives this box and the
  // next.
  EXPECT_EQ(RunSearch(), 2u);
  EXPECT_STREQ(word, "kept");
  // Nobody answers: closed as Esc would close it, and recorded as unanswered.
  EXPECT_EQ(RunSearch(), 2u);
  ASSERT_EQ(pmtest::TdShown().size(), 2u);
  EXPECT_FALSE(pmtest::TdShown()[1].answered);
  // No template has the id 9999, so the call fails with DID_ERROR, which differs from both results
  // of SearchDlg.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, SearchDlg, 0, 9999, &word), DID_ERROR);
}

TEST_F(Dialog, OwnerIsDisabledWhileOtherWindowsKeepWorking) {
  HWND other = pmt::MakeRecorder(50, 50);
  ASSERT_NE(other, 0u);
  WinPostMsg(other, WM_USER + 7, nullptr, nullptr);   // handled inside the dialog's loop
  // A non-zero owner switches on the check in SearchDlg's WM_COMMAND.
  gState.owner = frame;
  pmtest::TdAnswerPress(DID_OK);
  EXPECT_EQ(RunSearch(), 1u);
  EXPECT_FALSE(gState.ownerEnabledAtCommand);
  EXPECT_TRUE(pmtest::TdShown()[0].ownerDisabled);
  // Nothing runs the queue between the dialog and this line, so the message can only have been
  // dispatched while the dialog was up.
  std::vector<pmt::Seen> seen = pmt::Only(WM_USER + 7);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].hwnd, other);
  EXPECT_TRUE(WinIsWindowEnabled(frame));
  WinDestroyWindow(other);
}

TEST_F(Dialog, ListBoxItemsChoiceAndQueries) {
  // Choose takes a zero-based row, so 2 picks "One"; Press then sends the command that makes
  // ListDlg read the choice.
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Choose, 360, "", 2}, {pmtest::AnswerStep::Press, 370, "", 0}});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, ListDlg, 0, 350, nullptr), 370u);
  EXPECT_EQ(gState.selection, 2);
  EXPECT_EQ(gState.controls, (std::vector<USHORT>{360}));
  const pmtest::ShownItem &list = pmtest::TdShown()[0].items[0];
  EXPECT_EQ(list.items, (std::vector<std::string>{"Three", "Two", "One", "Zero"}));
  // The box is recorded before its answer is played, so the choice shows in gState.selection and
  // not here.
  EXPECT_EQ(list.selection, -1);
  // Nothing chosen: the selection query says so.
  pmtest::TdAnswerPress(370);
  WinDlgBox(HWND_DESKTOP, frame, ListDlg, 0, 350, nullptr);
  // gState still held 2 from the first box, so LIT_NONE proves that the query ran again and found
  // nothing.
  EXPECT_EQ(gState.selection, LIT_NONE);
}

// A list given a source: 20,000 rows at once, of which only those drawn or queried are asked
// for; more rows keep the choice; LM_DELETEALL makes it an ordinary list again.
struct VirtualRows {
  // The list's callback: it counts each request and writes the row's text, so index 5 gives "row
  // 5" and the length 5.
  static ULONG Text(PVOID pUser, ULONG index, PSZ pBuffer, ULONG cbBuffer) {
    static_cast<VirtualRows *>(pUser)->asked++;
    return static_cast<ULONG>(snprintf(pBuffer, cbBuffer, "row %lu", static_cast<unsigned long>(index)));
  }
  // A static procedure has no object of its own, so WM_INITDLG stores the test's VirtualRows in
  // the window words and WM_COMMAND fetches it from there. The checks run on the command, when the
  // dialog has been shown and a row chosen.
  static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
      WinSetWindowPtr(hwnd, 0, PVOIDFROMMP(mp2));
      // Source exists only during this call, while the object its user pointer names belongs to
      // the test and outlives the dialog.
      LISTITEMSOURCE Source{&VirtualRows::Text, PVOIDFROMMP(mp2)};
      WinSendDlgItemMsg(hwnd, 360, LM_SETVIRTUALITEMS, MPFROMLONG(20000), MPFROMP(&Source));
      return nullptr;
    }
    if (msg != WM_COMMAND) return WinDefDlgProc(hwnd, msg, mp1, mp2);
    VirtualRows &V = *static_cast<VirtualRows *>(WinQueryWindowPtr(hwnd, 0));
    V.count = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, 360, LM_QUERYITEMCOUNT, nullptr, nullptr));
    // Taken before the text queries below, which may ask the source for more rows and would blur
    // the count.
    V.askedWhenShown = V.asked;
    // A null source with a new count lengthens the list and keeps the source it has.
    WinSendDlgItemMsg(hwnd, 360, LM_SETVIRTUALITEMS, MPFROMLONG(20010), nullptr);
    V.grown = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, 360, LM_QUERYITEMCOUNT, nullptr, nullptr));
    V.selection = static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(hwnd, 360, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
    char text[32] = "";
    // Row 20005 lies beyond the first 20,000, so its text can come only from the enlarged list.
    WinSendDlgItemMsg(hwnd, 360, LM_QUERYITEMTEXT, MPFROM2SHORT(20005, sizeof(text)), MPFROMP(text));
    V.text = text;
    WinSendDlgItemMsg(hwnd, 360, LM_DELETEALL, nullptr, nullptr);
    WinSendDlgItemMsg(hwnd, 360, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("own"));
    // If the source were still in use, row 0 would read "row 0" instead of "own".
    WinSendDlgItemMsg(hwnd, 360, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof(text)), MPFROMP(text));
    V.after = text;
    WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
    return nullptr;
  }
  int asked = 0, askedWhenShown = 0;
  USHORT count = 0, grown = 0;
  SHORT selection = -2;
  std::string text, after;
};

TEST_F(Dialog, ListWithASourceAsksOnlyForTheRowsItShows) {
  VirtualRows V;
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Choose, 360, "", 5}, {pmtest::AnswerStep::Press, 370, "", 0}});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, &VirtualRows::Proc, 0, 350, &V), 370u);
  EXPECT_EQ(V.count, 20000);
  EXPECT_GT(V.askedWhenShown, 0);
  EXPECT_LT(V.askedWhenShown, 200);  // the rows on the screen, not all 20,000
  EXPECT_EQ(V.grown, 20010);
  EXPECT_EQ(V.selection, 5);
  EXPECT_EQ(V.text, "row 20005");
  EXPECT_EQ(V.after, "own");
}

// A list drawn with one set of rows, then another, then the first again (laid-out rows are
// kept from paint to paint): each picture shows the rows it holds, the first and last alike.
struct RowPictures {
  std::vector<std::string> files;
  // Emptying the list first makes it hold exactly these rows, in this order, whatever the previous
  // pass put there.
  static void Fill(HWND hwnd, std::initializer_list<const char *> Rows) {
    WinSendDlgItemMsg(hwnd, 360, LM_DELETEALL, nullptr, nullptr);
    for (const char *row : Rows)
      WinSendDlgItemMsg(hwnd, 360, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(row));
  }
  static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
      WinSetWindowPtr(hwnd, 0, PVOIDFROMMP(mp2));
      return nullptr;
    }
    if (msg != WM_COMMAND) return WinDefDlgProc(hwnd, msg, mp1, mp2);
    RowPictures &P = *static_cast<RowPictures *>(WinQueryWindowPtr(hwnd, 0));
    const HWND list = WinWindowFromID(hwnd, 360);
    // Passes 0 and 2 use the same rows and pass 1 different ones, all in one list window, so a row
    // layout wrongly kept from an earlier pass would change a picture.
    for (int pass = 0; pass < 3; pass++) {
      if (pass == 1) Fill(hwnd, {"Other rows entirely", "of other widths", "here"});
      else Fill(hwnd, {"The first row", "a second, longer row of the list", "3"});
      P.files.push_back(::testing::TempDir() + "rows" + std::to_string(pass) + ".png");
      EXPECT_TRUE(pmtest::TdSaveWindowImage(list, P.files.back()));
    }
    WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
    return nullptr;
  }
};

// Reads the file as raw bytes for an exact comparison; one that cannot be opened gives an empty
// string.
std::string FileBytes(const std::string &Path) {
  std::string Bytes;
  if (FILE *f = std::fopen(Path.c_str(), "rb")) {
    char Buffer[4096];
    for (size_t n; (n = std::fread(Buffer, 1, sizeof Buffer, f)) > 0;) Bytes.append(Buffer, n);
    std::fclose(f);
  }
  return Bytes;
}

TEST_F(Dialog, ListRowsDrawnAgainShowTheirOwnTexts) {
  RowPictures P;
  // The one press of 370 sends the WM_COMMAND in which all three pictures are taken.
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Press, 370, "", 0}});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, &RowPictures::Proc, 0, 350, &P), 370u);
  ASSERT_EQ(P.files.size(), 3u);
  const std::string First = FileBytes(P.files[0]), Other = FileBytes(P.files[1]), Again = FileBytes(P.files[2]);
  // Without this check, two missing files would compare as equal below.
  ASSERT_FALSE(First.empty());
  EXPECT_NE(First, Other);
  EXPECT_EQ(First, Again);
  for (const std::string &File : P.files) std::remove(File.c_str());
}

TEST_F(Dialog, RadioButtonsFormOneGroupAndReportClicks) {
  // Played in this order: the radio button, then the file name, then OK, whose command makes
  // PrintDlg read the field.
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Check, 453, "", 0},
                         {pmtest::AnswerStep::Type, 460, "out.txt", 0},
                         {pmtest::AnswerStep::Press, DID_OK, "", 0}});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, PrintDlg, 0, 450, nullptr), 1u);
  const pmtest::ShownBox &box = pmtest::TdShown()[0];
  // The record dates from before the answer, so it shows 452 checked although the script then
  // checks 453.
  EXPECT_FALSE(box.items[0].checked);
  EXPECT_TRUE(box.items[1].checked);   // BM_SETCHECK at WM_INITDLG
  EXPECT_EQ(gState.dest, 453);
  EXPECT_EQ(gState.controls, (std::vector<USHORT>{453, 460}));  // the click, then the typing
  EXPECT_EQ(gState.typed, "out.txt");
}

TEST_F(Dialog, HiddenEntryTextIsReadButNeverRecorded) {
  pmtest::TdAnswerTypeAndPress(102, "Secret1", DID_OK);
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, PasswordDlg, 0, 100, nullptr), 1u);
  EXPECT_EQ(gState.typed, "Secret1");
  for (const pmtest::ShownItem &item : pmtest::TdShown()[0].items) EXPECT_EQ(item.text.find("Secret1"), std::string::npos);
  // Shows that the hidden field itself was recorded, as the fourth entry of kPasswordItems; the
  // search above therefore did not pass merely because the item was absent.
  EXPECT_EQ(pmtest::TdShown()[0].items[3].kind, DLGC_HIDDENENTRY);
}

TEST_F(Dialog, KeyboardTypingEnterAndEsc) {
  // An empty answer leaves the box to the script: type, then Enter presses the default button.
  pmtest::TdQueueAnswer({});
  // The script is handed over before the box opens, and its keys reach the field while WinDlgBox
  // runs its loop.
  pmtest::TdRunScriptText("key h\nkey i\nkey Enter\n", false);
  EXPECT_EQ(RunSearch(), 1u);
  ASSERT_NE(word, nullptr);
  EXPECT_STREQ(word, "hi");
  pmtest::TdQueueAnswer({});
  // The field opens with "hi" from the first box; Esc drops the added x because only OK writes the
  // word back.
  pmtest::TdRunScriptText("key x\nkey Esc\n", false);
  EXPECT_EQ(RunSearch(), 2u);
  EXPECT_STREQ(word, "hi");
}

// EM_SETSEL: what is selected is replaced by the first key typed; a selection cut to the text,
// or an empty one at the end, leaves the text to be typed after.
TEST_F(Dialog, SelectedEntryTextIsReplacedByTyping) {
  struct Case {
    USHORT First, Last;
    const char *pWord;
  };
  // Static because Probe::Proc is a plain function: a local class may use static variables of the
  // enclosing function, but not its ordinary ones.
  static USHORT First, Last;
  struct Probe {
    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
      if (msg != WM_INITDLG) return SearchDlg(hwnd, msg, mp1, mp2);
      // SearchDlg goes first, since it puts "old" into the field and sets the focus; the selection
      // needs that text in place.
      SearchDlg(hwnd, msg, mp1, mp2);
      WinSendDlgItemMsg(hwnd, 202, EM_SETSEL, MPFROM2SHORT(First, Last), nullptr);
      return MRFROMLONG(TRUE);
    }
  };
  // Traced on "old": 0 to 0xFFFF covers the whole text and gives "new"; 1 to 3 replaces "ld" and
  // gives "onew"; 3 to 3 is empty at the end; 9 to 9 is cut back to 3, so both give "oldnew".
  for (const Case &c : {Case{0, 0xFFFF, "new"}, Case{1, 3, "onew"}, Case{3, 3, "oldnew"}, Case{9, 9, "oldnew"}}) {
    SCOPED_TRACE(c.pWord);
    First = c.First;
    Last = c.Last;
    std::free(word);
    // Enter replaces the string in each round, so every case starts again from a fresh "old".
    word = strdup("old");
    pmtest::TdQueueAnswer({});
    pmtest::TdRunScriptText("key n\nkey e\nkey w\nkey Enter\n", false);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, Probe::Proc, 0, 200, &word), 1u);
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word, c.pWord);
  }
}

// A key the focused entry field does not use (Down) reaches the dialog procedure as WM_CHAR;
// the letters it types do not. Used (TRUE), Down goes no further.
TEST_F(Dialog, AKeyTheEntryFieldLeavesReachesTheDialogProcedure) {
  struct Probe {
    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
      if (msg == WM_INITDLG) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 202));
        return MRFROMLONG(TRUE);
      }
      // Releases are skipped, so one key stroke adds at most one entry for its press.
      if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
        // The upper half of mp2 counts as a virtual key only when KC_VIRTUALKEY is set; otherwise
        // 0 leads to "<other>".
        const USHORT vk = (SHORT1FROMMP(mp1) & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
        gState.typed += vk == VK_DOWN ? "<down>" : (vk == VK_UP ? "<up>" : "<other>");
        // Down is reported as used and Up as unused, so the test covers both replies; each must
        // still be noted just once.
        return MRFROMLONG(vk == VK_DOWN);
      }
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
  };
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Key, 0, "a", 0},
                         {pmtest::AnswerStep::Key, 0, "Down", 0},
                         {pmtest::AnswerStep::Key, 0, "b", 0},
                         {pmtest::AnswerStep::Key, 0, "Up", 0},
                         {pmtest::AnswerStep::Press, DID_CANCEL, "", 0}});
  WinDlgBox(HWND_DESKTOP, frame, Probe::Proc, 0, 200, nullptr);
  // Had a or b come through, "<other>" would stand in this text.
  EXPECT_EQ(gState.typed, "<down><up>");
}

TEST_F(Dialog, ItemTextIsCutToTheCallersBuffer) {
  pmtest::TdQueueAnswer({});
  pmtest::TdRunScriptText("key Esc\n", false);
  struct Probe {
    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
      if (msg == WM_INITDLG) {
        WinSetDlgItemText(hwnd, 202, "abcdefghij");
        // Five bytes hold four characters and the terminator, so "abcdefghij" comes back as "abcd"
        // with the length 4, which excludes the terminator.
        char small[5];
        ULONG n = WinQueryDlgItemText(hwnd, 202, sizeof(small), small);
        gState.typed = std::string(small) + ":" + std::to_string(n);
        // The template has no item 9999, and the call reports that by FALSE.
        EXPECT_FALSE(WinSetDlgItemText(hwnd, 9999, "x"));
        return nullptr;
      }
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
  };
  WinDlgBox(HWND_DESKTOP, frame, Probe::Proc, 0, 200, nullptr);
  EXPECT_EQ(gState.typed, "abcd:4");
}

TEST_F(Dialog, MessageBoxRecordsCaptionAndTextAndGivesTheButton) {
  // No answer is queued, so this also fixes the result of an unanswered box that has only an OK
  // button.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "File Not Found", "Quorvane/PM - Error ", 0,
                          MB_OK | MB_ERROR | MB_MOVEABLE),
            MBID_OK);
  ASSERT_EQ(pmtest::TdShown().size(), 1u);
  const pmtest::ShownBox &box = pmtest::TdShown()[0];
  EXPECT_TRUE(box.isMessageBox);
  // The blank at the end of the caption must be kept.
  EXPECT_EQ(box.caption, "Quorvane/PM - Error ");
  EXPECT_EQ(box.text, "File Not Found");
  EXPECT_EQ(box.style, MB_OK | MB_ERROR | MB_MOVEABLE);
  EXPECT_TRUE(box.ownerDisabled);
  EXPECT_EQ(box.result, MBID_OK);
  pmtest::TdAnswerPress(MBID_CANCEL);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Go on?", "Ask", 0, MB_OKCANCEL), MBID_CANCEL);
  // With the id 0 the button is found by its label, here "No".
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Press, 0, "No", 0}});
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Sure?", "Ask", 0, MB_YESNO), MBID_NO);
  EXPECT_TRUE(WinIsWindowEnabled(frame));
}

}  // namespace

namespace {

// Does without the Dialog fixture, so it registers the template itself and gives the box no owner
// frame.
TEST(DialogQuit, QuitWhileADialogRunsEndsItAndStaysForTheOuterLoop) {
  ASSERT_TRUE(PmRegisterDialog(&kSearch));
  pmtest::TdQueueAnswer({});
  // The quit is already waiting when the dialog's loop starts, and the empty answer above leaves
  // the box open, so the quit is what ends it.
  WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);  // e.g. Close All from another window
  char *word = nullptr;
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, SearchDlg, 0, 200, &word), DID_ERROR);
  QMSG qmsg;
  // WinGetMsg returns FALSE for WM_QUIT, so the same quit that ended the dialog would end a
  // program's main loop too. Reading it here also removes it from the queue that later tests
  // share.
  EXPECT_FALSE(WinGetMsg(pmt::gHab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
}

}  // namespace
