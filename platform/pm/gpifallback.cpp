// gpifallback.cpp - characters the window's font lacks, drawn from a fallback face in their cell.
//
// Fontconfig names the face that has the character (its best match for the window's family
// with the character in its set); the glyph is drawn at the cell's baseline, scaled down to
// the cell's width when it is wider (a wide East Asian glyph), and clipped to the cell, so
// the grid stays. Faces are found once per character and kept.
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <map>

#include <fontconfig/fontconfig.h>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

// The family fontconfig chooses for a character after `family`; "" when no face has it.
QString FallbackFamily(const QString &family, char32_t cp) {
  static std::map<char32_t, QString> known;  // Qt thread only
  auto it = known.find(cp);
  if (it != known.end()) return it->second;
  QString found;
  FcPattern *pattern = FcPatternCreate();
  FcCharSet *chars = FcCharSetCreate();
  FcCharSetAddChar(chars, static_cast<FcChar32>(cp));
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet *set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  for (int i = 0; set && i < set->nfont && found.isEmpty(); ++i) {
    FcCharSet *has = nullptr;
    FcChar8 *fam = nullptr;
    if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, cp) &&
        FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch)
      found = QString::fromUtf8(reinterpret_cast<const char *>(fam));
  }
  if (set) FcFontSetDestroy(set);
  FcCharSetDestroy(chars);
  FcPatternDestroy(pattern);
  known.emplace(cp, found);
  return found;
}

// A raw font of that family at a pixel size (kept: one per family and size).
const QRawFont &FallbackRaw(const QString &family, int pixelSize) {
  static std::map<std::pair<QString, int>, QRawFont> fonts;  // Qt thread only
  auto key = std::make_pair(family, pixelSize);
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    it = fonts.emplace(key, QRawFont::fromFont(font)).first;
  }
  return it->second;
}

}  // namespace

bool DrawFallbackGlyph(QPainter *p, const QRawFont &primary, char32_t cp, const QRect &cell, int baseline) {
  const QString family = FallbackFamily(primary.familyName(), cp);
  if (family.isEmpty()) return false;
  const QRawFont &raw = FallbackRaw(family, std::max(1, qRound(primary.pixelSize())));
  const QString text = QString::fromUcs4(&cp, 1);
  QVector<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QVector<quint32>();
  if (glyphs.size() != 1 || glyphs[0] == 0) return false;
  const qreal advance = raw.advancesForGlyphIndexes(glyphs).value(0).x();
  // Wider than its cell: scaled down about the cell's left end of the baseline.
  const qreal scale = advance > cell.width() && advance > 0 ? cell.width() / advance : 1.0;
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions({QPointF(0, 0)});
  p->save();
  p->setClipRect(cell, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  const qreal x = cell.x() + (cell.width() - advance * scale) / 2;
  p->translate(x, baseline);
  p->scale(scale, scale);
  p->drawGlyphRun(QPointF(0, 0), run);
  p->restore();
  return true;
}

}  // namespace pm
