// bareqt.cpp - the floor for the viewer's start-up: a Qt program that opens one window of the
// viewer's size, paints a screen of text in it once and ends.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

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
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  Window w;
  w.resize(632, 340);
  w.show();
  QTimer::singleShot(10000, &app, &QApplication::quit);  // never wait for ever
  return app.exec();
}
