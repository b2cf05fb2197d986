// tdscript.cpp - the QV_SCRIPT runner and the state lines.
//
// Steps wait in a queue and run one at a time whenever the main queue is idle, inside the
// program's own message loop (WinGetMsg calls DriverRunStepWhenIdle). The steps of an open
// box's answer come first; while a box the script waits for is open, its steps are held.
// After the last step the program is ended with WM_QUIT.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "platform/pm/pmdesktop.h"
#include "platform/pm/pmint.h"
#include "platform/pm/testdriver.h"

namespace pmtest {
namespace {

struct Script {
  std::deque<std::string> steps;
  bool running = false;
  bool quitPosted = false;
  bool quitAtEnd = true;
  std::vector<AnswerStep> pendingAnswer;  // "answer" lines collected until a press
  BusyHook busy;                          // true while work in other threads goes on
};

Script &S() {
  static Script script;
  return script;
}

std::string Escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// The frame a step acts on: the active one, else the newest.
HWND ActiveFrame() {
  HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  if (pm::Window *w = pm::FindWindow(active))
    if (w->kind == pm::Kind::Frame || w->kind == pm::Kind::Dialog) return active;
  std::vector<HWND> frames = TdFrames();
  return frames.empty() ? 0 : frames.back();
}

HWND ActiveClient() {
  pm::Window *w = pm::FindWindow(ActiveFrame());
  if (!w) return 0;
  return w->kind == pm::Kind::Frame ? w->client : 0;
}

void Complain(const std::string &line, const char *why) {
  std::fprintf(stderr, "QV_SCRIPT: %s: %s\n", why, line.c_str());
}

bool ParseLong(std::istringstream &in, LONG *out) {
  long v = 0;
  if (!(in >> v)) return false;
  *out = static_cast<LONG>(v);
  return true;
}

ULONG ButtonId(const std::string &word, std::string *text) {
  char *end = nullptr;
  unsigned long id = std::strtoul(word.c_str(), &end, 10);
  if (end && *end == '\0' && !word.empty()) return static_cast<ULONG>(id);
  *text = word;
  return 0;
}

// Hands the answer gathered so far, ended by step, to the next box that opens.
void EndAnswer(Script &s, const AnswerStep &step) {
  s.pendingAnswer.push_back(step);
  TdQueueAnswer(s.pendingAnswer);
  s.pendingAnswer.clear();
}

void RunAnswer(std::istringstream &in, const std::string &line) {
  std::string kind;
  in >> kind;
  Script &s = S();
  if (kind == "type") {
    LONG id = 0;
    // The text may be a password for a hidden field: it is never shown, not even here.
    if (!ParseLong(in, &id)) return Complain("answer type ...", "no field id");
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    s.pendingAnswer.push_back(AnswerStep{AnswerStep::Type, static_cast<ULONG>(id), text, 0});
  } else if (kind == "choose") {
    LONG id = 0, index = 0;
    if (!ParseLong(in, &id) || !ParseLong(in, &index)) return Complain(line, "needs a list id and an item");
    s.pendingAnswer.push_back(AnswerStep{AnswerStep::Choose, static_cast<ULONG>(id), std::string(), index});
  } else if (kind == "check") {
    LONG id = 0;
    if (!ParseLong(in, &id)) return Complain(line, "no button id");
    s.pendingAnswer.push_back(AnswerStep{AnswerStep::Check, static_cast<ULONG>(id), std::string(), 0});
  } else if (kind == "rows") {
    LONG id = 0, rows = 0;
    if (!ParseLong(in, &id) || !ParseLong(in, &rows)) return Complain(line, "needs a list id and a number of rows");
    s.pendingAnswer.push_back(AnswerStep{AnswerStep::Rows, static_cast<ULONG>(id), std::string(), rows});
  } else if (kind == "idle") {
    s.pendingAnswer.push_back(AnswerStep{AnswerStep::Idle, 0, std::string(), 0});
  } else if (kind == "key") {
    std::string name;
    if (!(in >> name)) return Complain(line, "no key");
    s.pendingAnswer.push_back(AnswerStep{AnswerStep::Key, 0, name, 0});
  } else if (kind == "press") {
    std::string word;
    if (!(in >> word)) return Complain(line, "no button");
    std::string text;
    ULONG id = ButtonId(word, &text);
    EndAnswer(s, AnswerStep{AnswerStep::Press, id, text, 0});
  } else if (kind == "wait") {
    LONG seconds = kWaitDefaultSeconds;
    std::string word, extra;
    if (in >> word) {
      char *end = nullptr;
      long v = std::strtol(word.c_str(), &end, 10);
      if (!end || *end != '\0' || v < 1 || v > kWaitMaxSeconds || (in >> extra))
        return Complain(line, "wait needs a number of seconds from 1 to 86400");
      seconds = static_cast<LONG>(v);
    }
    EndAnswer(s, AnswerStep{AnswerStep::Wait, 0, std::string(), seconds});
  } else {
    Complain(line, "unknown answer");
  }
}

// The steps of today's desktop: the wheel, a drag. "screen" was taken when the script was read.
void RunDesktopStep(const std::string &verb, std::istringstream &in, const std::string &line) {
  if (verb == "wheel") {
    LONG row = 0, col = 0, notches = 0;
    if (!ParseLong(in, &row) || !ParseLong(in, &col) || !ParseLong(in, &notches))
      return Complain(line, "needs ROW COL NOTCHES");
    std::string mod;
    in >> mod;
    if (!mod.empty() && mod != "Shift" && mod != "Ctrl") return Complain(line, "the modifier is Shift or Ctrl");
    if (!TdWheelCell(ActiveClient(), row, col, notches * 120, mod == "Shift", mod == "Ctrl"))
      Complain(line, "no window");
  } else if (verb == "drag") {
    LONG r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!ParseLong(in, &r1) || !ParseLong(in, &c1) || !ParseLong(in, &r2) || !ParseLong(in, &c2))
      return Complain(line, "needs ROW1 COL1 ROW2 COL2");
    if (!TdDragCells(ActiveClient(), r1, c1, r2, c2)) Complain(line, "no window");
  }
}

// A "screen CX CY" line sets the screen's size at once; false when the line is no such step.
bool TakeScreenStep(const std::string &line) {
  std::istringstream in(line);
  std::string verb;
  LONG cx = 0, cy = 0;
  if (!(in >> verb) || verb != "screen") return false;
  if (!ParseLong(in, &cx) || !ParseLong(in, &cy) || cx < 64 || cy < 64 || cx > 32767 || cy > 32767)
    Complain(line, "needs CX CY from 64 to 32767");
  else
    TdSetScreenSize(cx, cy);
  return true;
}

void RunStep(const std::string &line) {
  std::istringstream in(line);
  std::string verb;
  if (!(in >> verb) || verb[0] == '#') return;
  if (verb == "key") {
    std::string name;
    in >> name;
    if (!TdKey(ActiveFrame(), name)) Complain(line, "unknown key or no window");
  } else if (verb == "click" || verb == "dblclick") {
    LONG row = 0, col = 0;
    if (!ParseLong(in, &row) || !ParseLong(in, &col)) return Complain(line, "needs ROW COL");
    if (!TdClickCell(ActiveClient(), row, col, verb == "dblclick")) Complain(line, "no window");
  } else if (verb == "menu") {
    LONG id = 0;
    if (!ParseLong(in, &id)) return Complain(line, "needs a command id");
    if (!TdMenu(ActiveFrame(), static_cast<USHORT>(id))) Complain(line, "menu item missing or disabled");
  } else if (verb == "answer") {
    RunAnswer(in, line);
  } else if (verb == "resize") {
    LONG cx = 0, cy = 0;
    if (!ParseLong(in, &cx) || !ParseLong(in, &cy)) return Complain(line, "needs CX CY");
    if (!TdResizeClient(ActiveFrame(), cx, cy)) Complain(line, "no frame");
  } else if (verb == "wheel" || verb == "drag" || verb == "screen") {
    RunDesktopStep(verb, in, line);
  } else if (verb == "idle") {
    // Every step already waits for an idle queue.
  } else if (verb == "snapshot") {
    std::string file;
    in >> file;
    if (file.empty() || !TdSaveWindowImage(ActiveFrame(), file)) Complain(line, "cannot write the image");
  } else if (verb == "open") {
    std::string path;
    std::getline(in, path);
    if (!path.empty() && path[0] == ' ') path.erase(0, 1);
    if (path.empty() || !TdOpenDocument(path)) Complain(line, "needs a document path");
  } else if (verb == "state") {
    std::string file;
    in >> file;
    if (file.empty() || !TdWriteState(file)) Complain(line, "cannot write the state");
  } else {
    Complain(line, "unknown step");
  }
}

// Answers before the script's first other step are taken as it is read, so that they reach the
// boxes the starting document opens before any step could run (a program its first node starts).
bool TakeLeadingAnswer(const std::string &line) {
  std::istringstream in(line);
  std::string verb;
  if (!(in >> verb) || verb != "answer") return false;
  RunAnswer(in, line);
  return true;
}

void Load(std::istream &in, bool quitAtEnd) {
  Script &s = S();
  s.quitAtEnd = quitAtEnd;
  std::string line;
  bool leading = true;  // no step but answers yet
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (TakeScreenStep(line.substr(start))) continue;
    if (leading && TakeLeadingAnswer(line.substr(start))) continue;
    leading = false;
    s.steps.push_back(line.substr(start));
  }
  s.running = true;
  s.quitPosted = false;
}

}  // namespace

std::vector<std::string> TdStateLines() {
  std::vector<std::string> lines;
  int n = 0;
  for (HWND frame : TdFrames()) {
    ++n;
    char title[256] = {0};
    WinQueryWindowText(frame, sizeof(title), title);
    lines.push_back("window " + std::to_string(n) + " title " + Escaped(title));
    std::string geometry = TdGeometryLine(frame);
    if (!geometry.empty()) lines.push_back(geometry);
    for (const std::string &extra : pm::StateHookLines(frame)) lines.push_back(extra);
  }
  lines.push_back("clipboard " + Escaped(QvQueryClipboardText()));
  TdProgramStateLines(lines);
  int boxes = 0, dialogs = 0;
  for (const ShownBox &box : TdShown()) {
    if (box.isMessageBox) {
      ++boxes;
      lines.push_back("messagebox " + std::to_string(boxes) + " caption " + Escaped(box.caption));
      lines.push_back("messagebox " + std::to_string(boxes) + " text " + Escaped(box.text));
    } else {
      ++dialogs;
      lines.push_back("dialog " + std::to_string(dialogs) + " id " + std::to_string(box.dialogId) + " title " +
                      Escaped(box.caption));
      lines.push_back("dialog " + std::to_string(dialogs) + " place " + std::to_string(box.place.x) + " " +
                      std::to_string(box.place.y) + " " + std::to_string(box.place.cx) + " " +
                      std::to_string(box.place.cy));
      for (const ShownItem &item : box.items)
        if (item.cut) lines.push_back("dialog " + std::to_string(dialogs) + " cut " + std::to_string(item.id));
      for (const ShownItem &item : box.items)
        if (item.kind == DLGC_LISTBOX && item.closedSelection >= 0)
          lines.push_back("dialog " + std::to_string(dialogs) + " selected " + std::to_string(item.id) + " " +
                          std::to_string(item.closedSelection));
    }
  }
  return lines;
}

bool TdWriteState(const std::string &path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string &line : TdStateLines()) out << line << '\n';
  return static_cast<bool>(out);
}

bool TdRunScriptFile(const std::string &path, bool quitAtEnd) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Load(in, quitAtEnd);
  return true;
}

void TdRunScriptText(const std::string &text, bool quitAtEnd) {
  std::istringstream in(text);
  Load(in, quitAtEnd);
}

bool TdScriptRunning() { return S().running; }

void TdSetBusyHook(BusyHook hook) { S().busy = std::move(hook); }
bool TdProgramBusy() { return S().busy && S().busy(); }

}  // namespace pmtest

namespace pm {

bool DriverRunStepWhenIdle() {
  // An open box's answer goes first, then the script, unless a box it waits for is open.
  if (pmtest::TdRunAnswerStepWhenIdle()) return true;
  if (pmtest::TdWaitingForBox()) return false;
  pmtest::Script &s = pmtest::S();
  if (!s.running) return false;
  if (s.steps.empty()) {
    s.running = false;
    if (s.quitAtEnd && !s.quitPosted) {
      s.quitPosted = true;
      WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);
    }
    return true;
  }
  std::string step = s.steps.front();
  // "idle" also waits for the program's other threads; their last post wakes the loop again.
  if (step.rfind("idle", 0) == 0 && pmtest::TdProgramBusy()) return false;
  s.steps.pop_front();
  pmtest::RunStep(step);
  return true;
}

void DriverStartFromEnvironment() {
  static bool started = false;
  if (started) return;
  started = true;
  const char *path = std::getenv("QV_SCRIPT");
  if (!path || !*path) return;
  pmtest::TdActivate();
  if (!pmtest::TdRunScriptFile(path)) {
    std::fprintf(stderr, "QV_SCRIPT: cannot read %s\n", path);
    pmtest::TdRunScriptText(std::string());
  }
}

}  // namespace pm
