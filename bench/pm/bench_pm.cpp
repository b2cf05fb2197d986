// bench_pm - the layer's two costs that a reader feels, each beside plain Qt doing the same:
//  1. a full repaint of a 120 x 50 character window of coloured text with 200 links, through
//     our GPI calls, against the same cells drawn with QPainter into a QImage;
//  2. posting and dispatching 100,000 messages through our queue, against Qt's postEvent and
//     its dispatch of as many events.
// Prints BENCH lines (see bench/README.md); the best of several runs counts.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pm/gpi.h"
#include "platform/pm/pm.h"

namespace {

// A repaint run takes far less time than a queue run, so kRuns counts the repaints alone; the
// queue loops make five runs of kMessages each.
constexpr int kCols = 120, kRows = 50, kLinks = 200, kLinkLen = 8;
constexpr int kMessages = 100000;
constexpr int kRuns = 15;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Link {
  int row, col;
};

std::vector<std::string> gLines;
// Rows count from the top and columns from the left, both from 0.
std::vector<Link> gLinks;
// Filled in main before anything is painted. Both sides take their cell size from it, so they
// cover the same number of pixels.
FONTMETRICS gFm;
// Belongs first to the small probe window and then to the measured one; BenchProc hands it to
// WinBeginPaint at each paint.
HPS gPs = 0;

void MakeText() {
  const char *words = "the quick brown fox jumps over a lazy dog while hotspot links wait ";
  std::string pool(words);
  for (int r = 0; r < kRows; ++r) {
    std::string line;
    // Each row starts seven letters further into the pool, so neighbouring rows differ: row 1
    // begins at "ck brown". The pool's trailing space keeps the words apart where it wraps round.
    for (int c = 0; c < kCols; ++c) line += pool[static_cast<size_t>(r * 7 + c) % pool.size()];
    gLines.push_back(line);
  }
  // Taking the column modulo kCols - kLinkLen keeps a whole link inside its row. Links may
  // overlap: numbers 1 and 101 both fall in row 13, at columns 37 and 41. Both draw the row's own
  // letters, so the text stays the same.
  for (int i = 0; i < kLinks; ++i) gLinks.push_back(Link{(i * 13) % kRows, (i * 37) % (kCols - kLinkLen)});
}

// The viewer's paint: background, every row, then the links in their colours.
void PaintRows(HWND hwnd, HPS hps) {
  RECTL all;
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, CLR_WHITE);
  // With overpaint the text call fills the cells behind its letters, so a link replaces the row's
  // white cells without a fill of its own.
  GpiSetBackMix(hps, BM_OVERPAINT);
  GpiSetColor(hps, CLR_BLACK);
  GpiSetBackColor(hps, CLR_WHITE);
  for (int r = 0; r < kRows; ++r) {
    // Window coordinates grow upwards, and the point is the baseline. With a height of 800, cells
    // 16 high and a descender of 4, row 0 is drawn at 800 - 16 + 4 = 788.
    POINTL at{0, all.yTop - (r + 1) * gFm.lMaxBaselineExt + gFm.lMaxDescender};
    GpiCharStringAt(hps, &at, kCols, gLines[static_cast<size_t>(r)].c_str());
  }
  GpiSetColor(hps, CLR_DARKBLUE);
  GpiSetBackColor(hps, CLR_CYAN);
  for (const Link &l : gLinks) {
    POINTL at{l.col * gFm.lAveCharWidth, all.yTop - (l.row + 1) * gFm.lMaxBaselineExt + gFm.lMaxDescender};
    GpiCharStringAt(hps, &at, kLinkLen, gLines[static_cast<size_t>(l.row)].c_str() + l.col);
  }
}

// Counts the WM_USER messages that reached BenchProc; OurQueue sets it to zero before each run and
// waits on it.
ULONG gReceived = 0;

MRESULT EXPENTRY BenchProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    HPS hps = WinBeginPaint(hwnd, gPs, nullptr);
    PaintRows(hwnd, hps);
    WinEndPaint(hps);
    return nullptr;
  }
  if (msg == WM_USER) {
    ++gReceived;
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

double OurRepaint(HWND hwnd) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    auto start = Clock::now();
    // A null rectangle invalidates the whole window, and the update then has it painted at once,
    // inside the timed span, instead of leaving WM_PAINT for a later message loop.
    WinInvalidateRect(hwnd, nullptr, FALSE);
    WinUpdateWindow(hwnd);
    QImage probe(1, 1, QImage::Format_RGB32);  // nothing; keeps the loop honest across compilers
    (void)probe;
    best = std::min(best, Seconds(Clock::now() - start));
  }
  return best;
}

double PlainRepaint() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(static_cast<int>(gFm.lEmHeight));
  font.setStyleHint(QFont::Monospace);
  font.setKerning(false);
  int cw = gFm.lAveCharWidth, ch = gFm.lMaxBaselineExt, desc = gFm.lMaxDescender;
  QImage image(kCols * cw, kRows * ch, QImage::Format_RGB32);
  std::vector<QString> lines;
  // Converted ahead of the timed loop, so the cost of making the row strings is not charged to Qt.
  for (const std::string &l : gLines) lines.push_back(QString::fromLatin1(l.c_str()));
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    auto start = Clock::now();
    QPainter p(&image);
    p.setFont(font);
    p.fillRect(image.rect(), Qt::white);
    p.setPen(Qt::black);
    for (int r = 0; r < kRows; ++r) {
      // The extra fill behind each row matches what overpaint does on our side. Here y grows
      // downwards, so the baseline is the cell's lower edge minus the descender.
      p.fillRect(QRect(0, r * ch, kCols * cw, ch), Qt::white);
      p.drawText(QPoint(0, (r + 1) * ch - desc), lines[static_cast<size_t>(r)]);
    }
    p.setPen(QColor(0, 0, 0x80));
    for (const Link &l : gLinks) {
      p.fillRect(QRect(l.col * cw, l.row * ch, kLinkLen * cw, ch), QColor(0, 0xFF, 0xFF));
      p.drawText(QPoint(l.col * cw, (l.row + 1) * ch - desc), lines[static_cast<size_t>(l.row)].mid(l.col, kLinkLen));
    }
    p.end();
    best = std::min(best, Seconds(Clock::now() - start));
  }
  return best;
}

double OurQueue(HAB hab, HWND hwnd) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    gReceived = 0;
    auto start = Clock::now();
    // Everything is posted before the first dispatch, so the queue has to hold all 100,000
    // messages at once.
    for (int i = 0; i < kMessages; ++i) WinPostMsg(hwnd, WM_USER, MPFROMLONG(static_cast<ULONG>(i)), nullptr);
    QMSG qmsg;
    while (gReceived < kMessages && WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    best = std::min(best, Seconds(Clock::now() - start));
  }
  return best;
}

// Qt's counterpart to BenchProc's WM_USER branch: it only counts, so the figure is the cost of
// delivery.
class Counter : public QObject {
 public:
  int count = 0;
  bool event(QEvent *e) override {
    if (e->type() == QEvent::User) {
      ++count;
      return true;
    }
    return QObject::event(e);
  }
};

double QtQueue() {
  Counter counter;
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    counter.count = 0;
    auto start = Clock::now();
    // Qt owns a posted event and deletes it after delivery, so the allocation and the release both
    // fall in the timed span.
    for (int i = 0; i < kMessages; ++i) QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    while (counter.count < kMessages) QCoreApplication::sendPostedEvents(&counter, QEvent::User);
    best = std::min(best, Seconds(Clock::now() - start));
  }
  return best;
}

// Takes seconds and prints milliseconds. A ratio below 1 means our side was faster: 0.003 against
// 0.002 gives 1.50.
void Report(const char *name, double ours, const char *refName, double ref, const char *goal) {
  std::printf("BENCH %s|%.2f ms|%s %.2f ms|%.2f|%s\n", name, ours * 1000, refName, ref * 1000, ours / ref, goal);
}

}  // namespace

int main() {
  HAB hab = WinInitialize(0);
  HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : 0;
  if (!hmq) {
    std::printf("BENCH repaint 120x50 with 200 links|n/a|QPainter|n/a|<= 1.5\n");
    return 0;
  }
  WinRegisterClass(hab, "BenchClient", BenchProc, 0, 0);
  MakeText();
  // The measured window's size depends on the font's cell size, which needs a presentation space,
  // so a small window is made just to read the metrics.
  HWND probe = WinCreateWindow(HWND_DESKTOP, "BenchClient", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  gPs = GpiCreatePS(hab, WinOpenWindowDC(probe), nullptr, PU_PELS);
  GpiQueryFontMetrics(gPs, sizeof(gFm), &gFm);
  GpiDestroyPS(gPs);
  WinDestroyWindow(probe);

  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "BenchClient", nullptr, 0, 0, 0, kCols * gFm.lAveCharWidth,
                              kRows * gFm.lMaxBaselineExt, 0, HWND_TOP, 1, nullptr, nullptr);
  gPs = GpiCreatePS(hab, WinOpenWindowDC(hwnd), nullptr, PU_PELS);
  // Handles whatever creating the windows left in the queue, so that it does not fall into the
  // timed runs.
  QMSG qmsg;
  while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
  OurRepaint(hwnd);  // warm the glyph caches of both sides
  PlainRepaint();
  double ours = OurRepaint(hwnd), plain = PlainRepaint();
  Report("repaint 120x50 cells, 200 links", ours, "QPainter into QImage", plain, "<= 1.5");
  double queue = OurQueue(hab, hwnd), qt = QtQueue();
  Report("post and dispatch 100000 messages", queue, "Qt postEvent", qt, "<= 1");
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
