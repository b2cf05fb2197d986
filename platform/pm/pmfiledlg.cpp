// pmfiledlg.cpp - the desktop's file dialog for opening one file, and files dropped on a window.
//
// With the test driver active the desktop's dialog is replaced by a dialog of our own (template
// FILEDLG_TEMPLATE: an entry field DID_FILENAME_ED and Ok / Cancel), so that scripts answer it
// as they answer every other dialog. Dropped local files reach the window as DM_DROPFILE, one
// message per file.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

#include <cstring>
#include <string>

#include "platform/pm/pmint.h"
#include "platform/pm/testdriver.h"

namespace pm {
namespace {

constexpr DLGITEMDEF kScriptedItems[] = {
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 30, 9, 55, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 190, 9, 54, 14, WS_TABSTOP, nullptr},
    {DLGC_STATIC, 257, "File name:", 3, 29, 50, 8, SS_TEXT, nullptr},
    {DLGC_ENTRYFIELD, DID_FILENAME_ED, "", 56, 30, 240, 8, WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, nullptr},
};

MRESULT EXPENTRY ScriptedFileDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSetWindowPtr(hwndDlg, QWP_USER, PVOIDFROMMP(mp2));
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, DID_FILENAME_ED));
    return MRFROMSHORT(TRUE);
  }
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
    auto *pfild = static_cast<FILEDLG *>(WinQueryWindowPtr(hwndDlg, QWP_USER));
    if (pfild) WinQueryDlgItemText(hwndDlg, DID_FILENAME_ED, sizeof(pfild->szFullFile), pfild->szFullFile);
    WinDismissDlg(hwndDlg, DID_OK);
    return nullptr;
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

BOOL ScriptedFileDlg(HWND hwndOwner, FILEDLG *pfild) {
  static std::string Title;  // the registered template points to it
  static DLGTEMPLATEDEF Template = {FILEDLG_TEMPLATE, "", 0, 0, 300, 42, 0, kScriptedItems,
                                    sizeof(kScriptedItems) / sizeof(kScriptedItems[0])};
  Title = pfild->pszTitle ? pfild->pszTitle : "";
  Template.pszTitle = Title.c_str();
  PmRegisterDialog(&Template);
  ULONG rc = WinDlgBox(HWND_DESKTOP, hwndOwner, ScriptedFileDlgProc, 0, FILEDLG_TEMPLATE, pfild);
  return rc == DID_OK && pfild->szFullFile[0];
}

QWidget *WidgetOf(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  return w ? w->widget.data() : nullptr;
}

// Accepts drags of local files over a client and posts each dropped file to it.
class DropFilter : public QObject {
 public:
  DropFilter(HWND hwnd, QObject *parent) : QObject(parent), hwnd_(hwnd) {}

 protected:
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
      auto *d = static_cast<QDropEvent *>(e);
      if (HasLocalFile(d->mimeData())) {
        d->acceptProposedAction();
        return true;
      }
      return false;
    }
    if (e->type() != QEvent::Drop) return false;
    auto *d = static_cast<QDropEvent *>(e);
    for (const QUrl &url : d->mimeData()->urls()) {
      if (!url.isLocalFile()) continue;
      PSZ pPath = strdup(url.toLocalFile().toUtf8().constData());
      if (pPath && !WinPostMsg(hwnd_, DM_DROPFILE, pPath, nullptr)) free(pPath);
    }
    d->acceptProposedAction();
    return true;
  }

 private:
  static bool HasLocalFile(const QMimeData *m) {
    if (!m || !m->hasUrls()) return false;
    for (const QUrl &url : m->urls())
      if (url.isLocalFile()) return true;
    return false;
  }
  HWND hwnd_;
};

}  // namespace
}  // namespace pm

BOOL WinFileDlg(HWND hwndOwner, FILEDLG *pfild) {
  if (!pfild) return FALSE;
  pfild->szFullFile[0] = '\0';
  if (pmtest::TdIsActive()) return pm::ScriptedFileDlg(hwndOwner, pfild);
  QWidget *owner = pm::WidgetOf(hwndOwner);
  QString chosen = QFileDialog::getOpenFileName(owner ? owner->window() : nullptr,
                                                QString::fromUtf8(pfild->pszTitle ? pfild->pszTitle : ""),
                                                QString::fromUtf8(pfild->pszInitialDir ? pfild->pszInitialDir : ""),
                                                QString::fromUtf8(pfild->pszFilter ? pfild->pszFilter : ""));
  if (chosen.isEmpty()) return FALSE;
  QByteArray bytes = chosen.toUtf8();
  if (static_cast<size_t>(bytes.size()) >= sizeof(pfild->szFullFile)) return FALSE;
  std::memcpy(pfild->szFullFile, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
  return TRUE;
}

BOOL WinAcceptDroppedFiles(HWND hwndClient) {
  QWidget *widget = pm::WidgetOf(hwndClient);
  if (!widget) return FALSE;
  widget->setAcceptDrops(true);
  widget->installEventFilter(new pm::DropFilter(hwndClient, widget));
  return TRUE;
}
