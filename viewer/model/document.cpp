// document.cpp - the per-document record, its holders, and the document in force per thread.
#include "viewer/model/document.h"

#include <new>

#include "listhndl/listhndl.h"
#include "viewer/model/colours.h"
#include "viewer/model/passwordmatch.h"

namespace {

// Counts the holders of a document and keeps a per-thread pointer to the one in force. Scopes save
// and restore that pointer, so those on one thread must end in reverse order of starting. The
// release that brings Holders to 0 frees the lists, then the record, except for the first
// document.
thread_local QvDocument *pInForce = nullptr;  // null: the first document

void InitDocument(QvDocument &Doc) {
  Doc.pNodeAttDef = DefaultColours;
  Doc.hNodeTypes = Doc.hPassWords = Doc.hSecondaryFile = Doc.hQVPath = 0;
  Doc.ShortLinks = FALSE;
  Doc.UserSecurityLevel = 0;
  Doc.PassWordGiven = FALSE;
  Doc.RunAlways = Doc.ReadOutside = FALSE;
  Doc.Holders = 1;
}

}  // namespace

void ReplacePassWords(QvDocument &Doc, ULONG hNew) {
  ULONG hOld = Doc.hPassWords;
  // hNew must not be the list already held, since the old one is destroyed below.
  Doc.hPassWords = hNew;
  while (auto *p = static_cast<PSZ>(RemoveFirstObj(hOld)))
    WipeAndFree(p);
  DeleteCompleteList(hOld);
}

QvDocument *FirstDocument() {
  // The static initialiser runs once, even when threads race here.
  static QvDocument *pFirst = [] {
    auto *p = new QvDocument;
    InitDocument(*p);
    return p;
  }();
  return pFirst;
}

QvDocument &CurrentDocument() { return pInForce ? *pInForce : *FirstDocument(); }

QvDocument *NewDocument() {
  auto *pDoc = new (std::nothrow) QvDocument;
  if (pDoc) InitDocument(*pDoc);
  return pDoc;
}

void HoldDocument(QvDocument *pDoc) {
  if (pDoc) pDoc->Holders++;
}

void ClearDocumentProfile(QvDocument &Doc) {
  Doc.pNodeAttDef = DefaultColours;
  Doc.ShortLinks = FALSE;
  DeleteCompleteList(Doc.hNodeTypes);
  Doc.hNodeTypes = 0;
  ReplacePassWords(Doc, 0);
  DeleteCompleteList(Doc.hSecondaryFile);
  Doc.hSecondaryFile = 0;
}

void ReleaseDocument(QvDocument *pDoc) {
  // The count drops before the first-document test: 2 becomes 1 and returns, 1 becomes 0 and goes
  // on.
  if (!pDoc || --pDoc->Holders > 0 || pDoc == FirstDocument()) return;
  ClearDocumentProfile(*pDoc);
  delete pDoc;
}

DocumentInForce::DocumentInForce(QvDocument *pDoc) : pDoc_(pDoc), pBefore_(pInForce) {
  if (!pDoc_) return;
  HoldDocument(pDoc_);
  pInForce = pDoc_;
}

DocumentInForce::~DocumentInForce() {
  if (!pDoc_) return;
  // Restored before the release, which may free pDoc_ and would leave pInForce dangling.
  pInForce = pBefore_;
  ReleaseDocument(pDoc_);
}
