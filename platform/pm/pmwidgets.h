// pmwidgets.h - the Qt widgets behind the layer's windows (internal).
//
// Each widget knows only its window handle and turns Qt events into queued messages; the
// state lives in the Window record.
#pragma once

#include <QWidget>

#include "platform/pm/pmint.h"

namespace pm {

// A window of a registered class: shows its backing image; keys, mouse and closing become
// WM_CHAR, WM_BUTTON*, WM_COMMAND (accelerators) and WM_CLOSE.
class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND hwnd, QWidget *parent);
  HWND hwnd() const { return hwnd_; }

 protected:
  bool event(QEvent *e) override;
  void paintEvent(QPaintEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void keyReleaseEvent(QKeyEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void wheelEvent(QWheelEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void PostMouse(QMouseEvent *e, ULONG msg1, ULONG msg2);
  HWND hwnd_;
  bool afterDoubleClick_ = false;  // the release after a double click makes no click
  QPoint pressedAt_;               // where the button went down: a release far from it is a drag
  int wheelLines_ = 0;             // wheel turns not yet a whole line (eighths of a degree x lines)
  int wheelNotches_ = 0;           // with Ctrl: turns not yet a whole notch
};

// A frame: menu bar, client, scroll bars, laid out by LayoutFrame.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(HWND hwnd, QWidget *parent);

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  HWND hwnd_;
};

// A dialog: Enter presses the default button, Esc and the close box give DID_CANCEL, a key no
// item took goes to the dialog procedure as WM_CHAR.
class DialogWidget : public QWidget {
 public:
  explicit DialogWidget(HWND hwnd, QWidget *parent);

 protected:
  void keyPressEvent(QKeyEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  HWND hwnd_;
};

// Key translation shared by clients and the driver.
struct PmKey {
  USHORT flags = 0;               // KC_*
  USHORT vk = 0;                  // VK_* or 0
  USHORT ch = 0;                  // character or 0
};
PmKey TranslateKey(const QKeyEvent *e, bool release);
// The accelerator command for a key on hwndClient's frame: 0 when none matches. Sets
// *pDisabled when the command's menu item exists but is disabled.
USHORT AcceleratorFor(HWND hwndClient, const QKeyEvent *e, bool *pDisabled);

// Creates the Qt widget of a control window (button, static, entry, list box, scroll bar)
// at x, y, cx, cy pels (PM coordinates within the parent).
void CreateControlWidget(Window *w, QWidget *parent, LONG x, LONG y, LONG cx, LONG cy);
// "~Ok" -> "Ok": text for widgets that show no mnemonic.
QString PlainText(PCSZ text);

}  // namespace pm
