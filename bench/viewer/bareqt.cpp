// bareqt.cpp - the floor for the viewer's start-up: a Qt program that opens one window of the
// viewer's size, paints a screen of text in it once and ends. With an argument it writes the
// time of that first paint (seconds of the real-time clock) into the file it names.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <cstdio>

namespace {

const char *PaintedFile = nullptr;  // where the time of the first paint is written

void WritePaintTime() {
  if (!PaintedFile)
    return;
  timespec ts = {};
  clock_gettime(CLOCK_REALTIME, &ts);
  if (FILE *f = fopen(PaintedFile, "w")) {
    fprintf(f, "%lld.%09ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec);
    fclose(f);
  }
}

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(Qt::cyan);
    p.setFont(QFont("DejaVu Sans Mono", 12));
    for (int row = 0; row < 19; row++)
      p.drawText(0, 16 * (row + 1), QString("line %1 of a screen of text").arg(row));
    if (!painted_) {
      painted_ = true;
      WritePaintTime();
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc > 1)
    PaintedFile = argv[1];
  Window w;
  w.resize(632, 340);
  w.show();
  QTimer::singleShot(10000, &app, &QApplication::quit);  // never wait for ever
  return app.exec();
}
