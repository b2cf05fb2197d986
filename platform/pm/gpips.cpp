// gpips.cpp - presentation spaces: colours, mix, logical fonts, text on the character grid,
// boxes and filled rectangles, drawn into the window's backing image.
//
// Text is drawn cell by cell: character i of a string starts lAveCharWidth * i pels right of
// the first, whatever the glyph's own advance, so text always sits on the grid. All glyphs of
// one call go out as one glyph run, which keeps a full repaint close to plain QPainter.
#include <QGlyphRun>
#include <QPainter>

#include <unordered_map>

#include "platform/os/chartext.h"
#include "platform/pm/pmint.h"

namespace pm {
namespace {

// Owns each presentation space. The unique_ptr keeps a PresSpace at one address when the map
// rehashes, so a pointer from FindPs holds until its entry is erased.
std::unordered_map<HPS, std::unique_ptr<PresSpace>> gSpaces;  // Qt thread only
// Handles count upwards, so the greater of two is the newer; CellMetricsOf relies on this.
HPS gNextPs = 0x10000;

PresSpace *Ps(HPS hps) {
  PresSpace *ps = FindPs(hps);
  if (!ps) SetError(PMERR_INVALID_HPS);
  return ps;
}

// The font is looked up at each use, so giving the selected lcid a new font takes effect without
// another GpiSetCharSet.
FontChoice CurrentFont(const PresSpace *ps) {
  auto it = ps->logFonts.find(ps->lcid);
  if (ps->lcid != LCID_DEFAULT && it != ps->logFonts.end()) return it->second;
  return DefaultFontChoice();
}

// The window's painter, clipped as the presentation space is; null when it cannot draw.
QPainter *PainterFor(PresSpace *ps, Window **pw) {
  Window *w = FindWindow(ps->hwnd);
  *pw = w;
  // *pw is set before this test, so callers can tell a vanished window (w null, an error) from one
  // that cannot be drawn in now (painter null, still a success).
  if (!w || w->kind != Kind::Client) return nullptr;
  QPainter *p = WindowPainter(w);
  if (!p) return nullptr;
  // The painter is obtained per window, not per presentation space, so the clip is set again on
  // each call; a clip left by earlier drawing would otherwise apply here.
  if (ps->inPaint)
    p->setClipRegion(ps->paintClip);
  else
    p->setClipping(false);
  return p;
}

// The cell a baseline point lies in, rows and columns from the top left.
void CellOf(Window *w, const FONTMETRICS &m, LONG x, LONG y, LONG *row, LONG *col) {
  LONG h = WindowHeight(w);
  *col = m.lAveCharWidth ? (x - w->textMargin) / m.lAveCharWidth : 0;
  *row = m.lMaxBaselineExt ? (h - y + m.lMaxDescender) / m.lMaxBaselineExt - 1 : 0;
}

std::u32string Decode(PCSZ pch, LONG cch) {
  // Starts with one slot per byte and is then cut to the decoded count, so a multi-byte character
  // takes one cell, not several. The cast below needs QVCODEPOINT to be as wide as char32_t.
  std::u32string cps(static_cast<size_t>(cch), U' ');
  ULONG n = QvTextDecode(pch, static_cast<size_t>(cch), reinterpret_cast<QVCODEPOINT *>(cps.data()),
                         static_cast<ULONG>(cps.size()));
  cps.resize(std::min<size_t>(n, cps.size()));
  for (char32_t &c : cps)
    if (c < 0x20 || c == 0x7F) c = U' ';  // control characters take a blank cell
  return cps;
}

}  // namespace

PresSpace *FindPs(HPS hps) {
  auto it = gSpaces.find(hps);
  if (it == gSpaces.end()) return nullptr;
  // A space whose window is gone counts as unknown, even while its entry is still in the map.
  return FindWindow(it->second->hwnd) ? it->second.get() : nullptr;
}

HPS NewPs(HWND hwnd, bool cached) {
  auto ps = std::make_unique<PresSpace>();
  ps->hps = gNextPs++;
  ps->hwnd = hwnd;
  ps->cached = cached;
  HPS hps = ps->hps;
  gSpaces.emplace(hps, std::move(ps));
  return hps;
}

void DestroyPs(HPS hps) { gSpaces.erase(hps); }

void DestroyWindowPss(HWND hwnd) {
  for (auto it = gSpaces.begin(); it != gSpaces.end();) {
    // erase returns the next iterator, so only the other branch advances.
    if (it->second->hwnd == hwnd)
      it = gSpaces.erase(it);
    else
      ++it;
  }
}

FONTMETRICS CellMetricsOf(HWND hwnd) {
  const PresSpace *best = nullptr;
  for (auto &entry : gSpaces) {
    const PresSpace *ps = entry.second.get();
    if (ps->hwnd != hwnd) continue;
    // A space made by GpiCreatePS wins over a cached one; between two of the same kind the newer
    // wins.
    if (!best || (best->cached && !ps->cached) || (best->cached == ps->cached && ps->hps > best->hps)) best = ps;
  }
  return FontMetricsOf(best ? CurrentFont(best) : DefaultFontChoice());
}

}  // namespace pm

using namespace pm;

HPS GpiCreatePS(HAB, HDC hdc, PSIZEL, ULONG) {
  // The device context is used directly as a window handle.
  Window *w = FindWindow(hdc);
  if (!w || w->kind != Kind::Client) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  return NewPs(w->hwnd, false);
}

BOOL GpiDestroyPS(HPS hps) {
  PresSpace *ps = Ps(hps);
  if (!ps) return FALSE;
  // The window must forget the handle if this was its cached space, or it would keep one that no
  // longer resolves.
  if (Window *w = FindWindow(ps->hwnd))
    if (w->cachedPs == hps) w->cachedPs = 0;
  DestroyPs(hps);
  return TRUE;
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
  PresSpace *ps = Ps(hps);
  if (!ps) return FALSE;
  // Stored unchecked; the index becomes a colour only when something is drawn.
  ps->color = lColor;
  return TRUE;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
  PresSpace *ps = Ps(hps);
  if (!ps) return FALSE;
  ps->backColor = lColor;
  return TRUE;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
  PresSpace *ps = Ps(hps);
  if (!ps) return FALSE;
  ps->backMix = lMixMode;
  return TRUE;
}

LONG GpiQueryColor(HPS hps) {
  PresSpace *ps = Ps(hps);
  // CLR_DEFAULT can also be the real colour; only the error code set by Ps marks a bad handle.
  return ps ? ps->color : CLR_DEFAULT;
}

LONG GpiQueryBackColor(HPS hps) {
  PresSpace *ps = Ps(hps);
  return ps ? ps->backColor : CLR_DEFAULT;
}

LONG GpiCreateLogFont(HPS hps, const void *, LONG lcid, const FATTRS *pfat) {
  PresSpace *ps = Ps(hps);
  if (!ps) return GPI_ERROR;
  if (!pfat || lcid < 1 || lcid > 254) {
    SetError(PMERR_INVALID_PARM);
    return GPI_ERROR;
  }
  bool exact = false;
  // Stored even when nothing matched: the lcid can then be selected and stands for the default
  // font, and FONT_DEFAULT tells the caller so.
  ps->logFonts[lcid] = MatchFont(*pfat, &exact);
  if (!exact) SetError(PMERR_FONT_NOT_FOUND);
  return exact ? FONT_MATCH : FONT_DEFAULT;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid) {
  PresSpace *ps = Ps(hps);
  if (!ps) return FALSE;
  // Apart from LCID_DEFAULT, an lcid must have been through GpiCreateLogFont on this same space
  // first.
  if (lcid != LCID_DEFAULT && !ps->logFonts.count(lcid)) {
    SetError(PMERR_INVALID_PARM);
    return FALSE;
  }
  ps->lcid = lcid;
  return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, PFONTMETRICS pfm) {
  PresSpace *ps = Ps(hps);
  if (!ps) return FALSE;
  if (!pfm || cbMetrics <= 0) {
    SetError(PMERR_INVALID_PARM);
    return FALSE;
  }
  const FONTMETRICS &m = FontMetricsOf(CurrentFont(ps));
  // A caller with a shorter record gets only the leading fields; a longer one keeps its extra
  // bytes untouched.
  std::memcpy(pfm, &m, std::min(static_cast<size_t>(cbMetrics), sizeof(FONTMETRICS)));
  return TRUE;
}

BOOL GpiMove(HPS hps, PPOINTL pptl) {
  PresSpace *ps = Ps(hps);
  if (!ps || !pptl) return FALSE;
  // GpiBox takes this position as its first corner.
  ps->pos = *pptl;
  return TRUE;
}

LONG GpiCharStringAt(HPS hps, PPOINTL pptl, LONG cch, PCSZ pch) {
  PresSpace *ps = Ps(hps);
  if (!ps || !pptl || cch < 0 || (cch > 0 && !pch)) {
    if (ps) SetError(PMERR_INVALID_PARM);
    return GPI_ERROR;
  }
  FontChoice font = CurrentFont(ps);
  const FONTMETRICS &m = FontMetricsOf(font);
  std::u32string cps = Decode(pch, cch);
  LONG cells = static_cast<LONG>(cps.size());
  // The position moves past the text before any drawing is tried: 5 cells of 8 pels from x = 10
  // end at x = 50.
  ps->pos = POINTL{pptl->x + cells * m.lAveCharWidth, pptl->y};
  Window *w = nullptr;
  QPainter *p = PainterFor(ps, &w);
  if (!w) return GPI_ERROR;
  if (DrawLogOn()) {
    LONG row = 0, col = 0;
    CellOf(w, m, pptl->x, pptl->y, &row, &col);
    QString text = QString::fromUcs4(cps.data(), static_cast<qsizetype>(cps.size()));
    LogDraw(0, w->hwnd, ps, Utf8Of(text), pptl->x, pptl->y, row, col, cells, RECTL{0, 0, 0, 0}, 0, 0, 0);
  }
  // Comes after the log, so text is logged even when there is no painter.
  if (!p || cells == 0) return GPI_OK;
  int baseline = WindowHeight(w) - pptl->y;
  QRect cellsRect(pptl->x, baseline - (m.lMaxBaselineExt - m.lMaxDescender), cells * m.lAveCharWidth,
                  m.lMaxBaselineExt);
  // Filled before the glyphs, which it would otherwise cover. Any other mix leaves the old
  // background showing.
  if (ps->backMix == BM_OVERPAINT) p->fillRect(cellsRect, QColor(RgbOfIndex(ps->backColor, true)));
  const QRawFont &raw = RawFontOf(font);
  QVector<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(cps.data(), static_cast<qsizetype>(cps.size())));
  if (glyphs.size() != cells) {
    // Characters beyond the first plane take two UTF-16 units: one glyph per character.
    glyphs.resize(cells);
    for (LONG i = 0; i < cells; ++i) {
      QVector<quint32> one = raw.glyphIndexesForString(QString::fromUcs4(&cps[static_cast<size_t>(i)], 1));
      // Glyph 0 sends the character to the fallback face in the loop below.
      glyphs[i] = one.size() == 1 ? one[0] : 0;
    }
  }
  // Set before the loop because fallback glyphs are drawn inside it with the same painter.
  p->setPen(QColor(RgbOfIndex(ps->color, false)));
  QVector<quint32> shown;
  QVector<QPointF> positions;
  shown.reserve(cells);
  positions.reserve(cells);
  for (LONG i = 0; i < cells; ++i) {
    const LONG x = pptl->x + i * m.lAveCharWidth;
    // A character the font lacks comes from a fallback face, inside its own cell; only when
    // no installed face has it does the font's own "missing" glyph show.
    if (glyphs[i] == 0 && cps[static_cast<size_t>(i)] != U' ' &&
        DrawFallbackGlyph(p, raw, cps[static_cast<size_t>(i)],
                          QRect(x, cellsRect.y(), m.lAveCharWidth, m.lMaxBaselineExt), baseline))
      continue;
    shown.push_back(glyphs[i]);
    positions.push_back(QPointF(x, baseline));
  }
  if (!shown.isEmpty()) {
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(shown);
    // Positions are already window coordinates, so the run is drawn at origin (0, 0).
    run.setPositions(positions);
    p->drawGlyphRun(QPointF(0, 0), run);
  }
  ShowDrawn(w, cellsRect);
  return GPI_OK;
}

LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptl, LONG lHRound, LONG lVRound) {
  PresSpace *ps = Ps(hps);
  if (!ps || !pptl) return GPI_ERROR;
  Window *w = nullptr;
  QPainter *p = PainterFor(ps, &w);
  if (!w) return GPI_ERROR;
  // The two corners may come in any order; the current position is not moved.
  LONG x0 = std::min(ps->pos.x, pptl->x), x1 = std::max(ps->pos.x, pptl->x);
  LONG y0 = std::min(ps->pos.y, pptl->y), y1 = std::max(ps->pos.y, pptl->y);
  if (DrawLogOn())
    LogDraw(2, w->hwnd, ps, std::string(), ps->pos.x, ps->pos.y, 0, 0, 0, RECTL{x0, y0, x1, y1}, lControl,
            lHRound, lVRound);
  if (!p) return GPI_OK;
  int h = WindowHeight(w);
  // Both corners are inside the box: its outline runs through them.
  QRect outline(x0, h - 1 - y1, x1 - x0, y1 - y0);
  // lHRound and lVRound are full widths of the corner curve, so half is the radius, capped at half
  // the box: 16 on a box 10 wide gives min(8, 5) = 5.
  qreal rx = std::min<qreal>(lHRound / 2.0, outline.width() / 2.0);
  qreal ry = std::min<qreal>(lVRound / 2.0, outline.height() / 2.0);
  QColor color(RgbOfIndex(ps->color, false));
  if (lControl & DRO_FILL) {
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    // A fill stops before its far edge while the outline is drawn on it. For x from 2 to 5 the
    // outline width is 3, and the fill needs 4 to cover column 5.
    QRect filled(outline.x(), outline.y(), outline.width() + 1, outline.height() + 1);
    if (rx > 0 && ry > 0) p->drawRoundedRect(filled, rx, ry);
    else p->fillRect(filled, color);
  }
  if (lControl & DRO_OUTLINE) {
    // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling.
    p->setPen(QPen(color, 0));
    p->setBrush(Qt::NoBrush);
    if (rx > 0 && ry > 0) p->drawRoundedRect(outline, rx, ry);
    else p->drawRect(outline);
  }
  // Grown by a pel on each side, since the outline's last column and row lie just outside its
  // QRect.
  ShowDrawn(w, outline.adjusted(-1, -1, 1, 1));
  return GPI_OK;
}

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  PresSpace *ps = Ps(hps);
  if (!ps || !prcl) return FALSE;
  Window *w = nullptr;
  QPainter *p = PainterFor(ps, &w);
  if (!w) return FALSE;
  if (DrawLogOn()) {
    // The log takes its colour from a presentation space, so a copy carries lColor and the real
    // current colour stays unchanged.
    PresSpace shown = *ps;
    shown.color = lColor;
    LogDraw(1, w->hwnd, &shown, std::string(), 0, 0, 0, 0, 0, *prcl, 0, 0, 0);
  }
  if (!p) return TRUE;
  QRect r = QtRectFromPm(*prcl, WindowHeight(w));
  // CLR_DEFAULT means white here, whereas a GpiBox fill in CLR_DEFAULT is black.
  p->fillRect(r, QColor(RgbOfIndex(lColor, true)));
  ShowDrawn(w, r);
  return TRUE;
}
