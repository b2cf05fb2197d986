// gpifont.cpp - the three monospaced font families and their sizes.
//
// "System Monospaced" is DejaVu Sans Mono, "System Vio" is Terminus when installed (else
// Liberation Mono), "Courier" is Liberation Mono or Nimbus Mono PS. Each is offered at a fixed
// list of pixel sizes, largest first, from sizes for large screens down to the smallest with a
// 12-pel line; the default is the size with a line nearest 18 pels. The metrics are the
// integers Qt measures from the real font. A family fontconfig does not know has no sizes.
// Two sizes that measure alike are listed once: a size is identified by its cell.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <strings.h>

#include <fontconfig/fontconfig.h>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

struct Source {
  const char *family;             // the installed family
  std::vector<int> pixelSizes;    // largest first
  bool bitmap;                    // a bitmap font: only its own sizes
};

struct Face {
  const char *name;               // the name programs ask for
  std::vector<Source> sources;    // the first installed one is used
};

// From sizes for large screens down to the smallest that still gives a 12-pel line.
const std::vector<int> kScalableSizes = {48, 40, 34, 30, 27, 24, 22, 20, 18, 17, 16, 15, 14, 13, 12, 11, 10};

constexpr LONG kMinLine = 12;          // no size with a shorter line is offered (scale 1)
constexpr LONG kComfortableLine = 18;  // the default size is the one nearest this line

const Face kFaces[] = {
    {"System Monospaced", {{"DejaVu Sans Mono", kScalableSizes, false}}},
    {"System Vio", {{"Terminus", {32, 28, 24, 22, 20, 18, 16, 14, 12}, true}, {"Liberation Mono", kScalableSizes, false}}},
    {"Courier", {{"Liberation Mono", kScalableSizes, false}, {"Nimbus Mono PS", kScalableSizes, false}}},
};
constexpr int kFaceCount = 3;

struct Entry {
  FONTMETRICS metrics;
  QFont font;
  QRawFont raw;
};

struct Lists {
  bool built = false;
  std::vector<Entry> faces[kFaceCount];
  bool fallbackBuilt = false;
  Entry fallback;                 // when no family is installed at all; measured when first needed
};

// Never destroyed: Qt font engines must not be released after Qt has shut down at exit.
Lists &gLists = *new Lists;
std::set<std::string> gHidden;

bool Installed(const char *family) {
  FcPattern *pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
  FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, static_cast<char *>(nullptr));
  FcFontSet *set = FcFontList(nullptr, pattern, objects);
  bool found = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

QFont MakeFont(const char *family, int pixelSize, bool bitmap) {
  QFont font{QString::fromLatin1(family)};
  font.setPixelSize(pixelSize);
  font.setStyleHint(QFont::Monospace, bitmap ? QFont::PreferBitmap : QFont::PreferDefault);
  font.setFixedPitch(true);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void FillCommon(FONTMETRICS &m, const char *faceName, LONG match) {
  std::memset(&m, 0, sizeof(m));
  std::strncpy(m.szFamilyname, faceName, FACESIZE - 1);
  std::strncpy(m.szFacename, faceName, FACESIZE - 1);
  m.usCodePage = 850;
  m.fsType = FM_TYPE_FIXED;
  m.lMatch = match;
}

void FillDerived(FONTMETRICS &m) {
  m.lMaxBaselineExt = m.lMaxAscender + m.lMaxDescender;
  m.lInternalLeading = std::max<LONG>(0, m.lMaxBaselineExt - m.lEmHeight);
  m.lMaxCharInc = m.lAveCharWidth;
  m.sNominalPointSize = static_cast<SHORT>(m.lEmHeight * 10);
}

// The metrics of one size, read from a raw font at that size: whole pels, as Qt's font
// metrics round them (ascent, descent and x-height rounded, the advance of '0' hinted).
Entry MeasureRaw(const QRawFont &raw, const QFont &font, const char *faceName, LONG match) {
  Entry e;
  e.font = font;
  e.raw = raw;
  FONTMETRICS &m = e.metrics;
  FillCommon(m, faceName, match);
  if (!raw.isValid()) return e;
  const int pixelSize = qRound(raw.pixelSize());
  QVector<quint32> zero = raw.glyphIndexesForString(QStringLiteral("0"));
  QVector<QPointF> advance = raw.advancesForGlyphIndexes(zero);
  m.lEmHeight = pixelSize;
  m.lXHeight = qRound(raw.xHeight());
  m.lMaxAscender = qRound(raw.ascent());
  m.lMaxDescender = qRound(raw.descent());
  m.lAveCharWidth = std::max(1, advance.isEmpty() ? pixelSize / 2 : qRound(advance.first().x()));
  FillDerived(m);
  return e;
}

// The fallback when no family is installed: measured through Qt's font metrics.
Entry Measure(const QFont &font, const char *faceName, LONG match) {
  Entry e;
  e.font = font;
  e.raw = QRawFont::fromFont(font);
  QFontMetrics fm(font);
  FONTMETRICS &m = e.metrics;
  FillCommon(m, faceName, match);
  m.lEmHeight = font.pixelSize() > 0 ? font.pixelSize() : fm.height();
  m.lXHeight = fm.xHeight();
  m.lMaxAscender = fm.ascent();
  m.lMaxDescender = fm.descent();
  m.lAveCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
  FillDerived(m);
  return e;
}

// One raw font of a family at its largest listed size, or an invalid one when Qt resolves the
// family to another. A bitmap font's other strikes are reached by resizing this one, which
// picks the strike of each size.
QRawFont BaseRawFont(const Source &source) {
  const int px = source.pixelSizes.front();
  QFont font = MakeFont(source.family, px, source.bitmap);
  if (QFontInfo(font).family().compare(QLatin1String(source.family), Qt::CaseInsensitive) != 0) return QRawFont();
  return QRawFont::fromFont(font);
}

// Every size of a family is measured from one loaded face: resizing a raw font shares the
// face, where a font per size would match and load it anew through fontconfig each time.
void BuildFace(int faceIndex) {
  const Face &face = kFaces[faceIndex];
  std::vector<Entry> &list = gLists.faces[faceIndex];
  list.clear();
  if (gHidden.count(face.name)) return;
  for (const Source &source : face.sources) {
    if (!Installed(source.family)) continue;
    QRawFont base = BaseRawFont(source);
    if (!base.isValid()) continue;
    for (int px : source.pixelSizes) {
      QRawFont raw = base;
      raw.setPixelSize(px);
      LONG match = (faceIndex + 1) * 100 + static_cast<LONG>(list.size()) + 1;
      Entry e = MeasureRaw(raw, MakeFont(source.family, px, source.bitmap), face.name, match);
      if (!e.raw.isValid() || e.metrics.lMaxBaselineExt < kMinLine) continue;
      bool seen = std::any_of(list.begin(), list.end(), [&](const Entry &x) {
        return x.metrics.lAveCharWidth == e.metrics.lAveCharWidth &&
               x.metrics.lMaxBaselineExt == e.metrics.lMaxBaselineExt;
      });
      if (!seen) list.push_back(e);
    }
    if (!list.empty()) break;
  }
  // Keep the largest first even where measuring reorders two sizes.
  std::stable_sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) {
    return a.metrics.lMaxBaselineExt > b.metrics.lMaxBaselineExt;
  });
  for (size_t i = 0; i < list.size(); ++i) list[i].metrics.lMatch = (faceIndex + 1) * 100 + static_cast<LONG>(i) + 1;
}

void EnsureLists() {
  if (gLists.built) return;
  gLists.built = true;
  for (int i = 0; i < kFaceCount; ++i) BuildFace(i);
}

const Entry &Fallback() {
  if (!gLists.fallbackBuilt) {
    gLists.fallbackBuilt = true;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(14);
    gLists.fallback = Measure(fixed, "System Monospaced", 0);
  }
  return gLists.fallback;
}

// The size of a list whose line is nearest a comfortable one (the larger of two as near).
size_t DefaultSize(const std::vector<Entry> &list) {
  size_t best = 0;
  for (size_t i = 1; i < list.size(); ++i)
    if (std::abs(list[i].metrics.lMaxBaselineExt - kComfortableLine) <
        std::abs(list[best].metrics.lMaxBaselineExt - kComfortableLine))
      best = i;
  return best;
}

const Entry &EntryOf(const FontChoice &c) {
  EnsureLists();
  if (c.valid && c.family >= 0 && c.family < kFaceCount) {
    const std::vector<Entry> &list = gLists.faces[c.family];
    if (c.size >= 0 && static_cast<size_t>(c.size) < list.size()) return list[static_cast<size_t>(c.size)];
  }
  FontChoice d = DefaultFontChoice();
  if (d.valid) return gLists.faces[d.family][static_cast<size_t>(d.size)];
  return Fallback();
}

}  // namespace

const FONTMETRICS &FontMetricsOf(const FontChoice &c) { return EntryOf(c).metrics; }
const QRawFont &RawFontOf(const FontChoice &c) { return EntryOf(c).raw; }

FontChoice DefaultFontChoice() {
  EnsureLists();
  for (int f = 0; f < kFaceCount; ++f) {
    const std::vector<Entry> &list = gLists.faces[f];
    if (list.empty()) continue;
    return FontChoice{f, static_cast<int>(DefaultSize(list)), true};
  }
  return FontChoice{};
}

FontChoice MatchFont(const FATTRS &fat, bool *pExact) {
  EnsureLists();
  *pExact = false;
  for (int f = 0; f < kFaceCount; ++f) {
    const std::vector<Entry> &list = gLists.faces[f];
    for (size_t i = 0; i < list.size(); ++i) {
      const FONTMETRICS &m = list[i].metrics;
      bool hit;
      if (fat.lMatch) {
        hit = m.lMatch == fat.lMatch;
      } else {
        char face[FACESIZE + 1] = {0};
        std::memcpy(face, fat.szFacename, FACESIZE);
        hit = strcasecmp(face, m.szFacename) == 0 &&
              (fat.lMaxBaselineExt == 0 || fat.lMaxBaselineExt == m.lMaxBaselineExt) &&
              (fat.lAveCharWidth == 0 || fat.lAveCharWidth == m.lAveCharWidth);
        if (hit && fat.lMaxBaselineExt == 0) i = DefaultSize(list);
      }
      if (hit) {
        *pExact = true;
        return FontChoice{f, static_cast<int>(i), true};
      }
    }
  }
  return DefaultFontChoice();
}

std::vector<FONTMETRICS> AllFontMetrics() {
  EnsureLists();
  std::vector<FONTMETRICS> all;
  for (const auto &list : gLists.faces)
    for (const Entry &e : list) all.push_back(e.metrics);
  return all;
}

void HideFontFamily(const std::string &face) {
  gHidden.insert(face);
  gLists.built = false;
}

}  // namespace pm

using namespace pm;

LONG GpiQueryFonts(HPS, ULONG flOptions, PCSZ pszFacename, PLONG pcFonts, LONG cbMetrics, PFONTMETRICS afm) {
  if (!pcFonts || *pcFonts < 0 || (*pcFonts > 0 && (!afm || cbMetrics <= 0))) {
    SetError(PMERR_INVALID_PARM);
    return GPI_ALTERROR;
  }
  std::vector<FONTMETRICS> matching;
  if (flOptions & QF_PUBLIC) {
    for (const FONTMETRICS &m : AllFontMetrics())
      if (!pszFacename || strcasecmp(pszFacename, m.szFacename) == 0) matching.push_back(m);
  }
  LONG total = static_cast<LONG>(matching.size());
  LONG copy = std::min(*pcFonts, total);
  size_t bytes = std::min(static_cast<size_t>(cbMetrics > 0 ? cbMetrics : 0), sizeof(FONTMETRICS));
  auto *out = reinterpret_cast<unsigned char *>(afm);
  for (LONG i = 0; i < copy; ++i)
    std::memcpy(out + static_cast<size_t>(i) * static_cast<size_t>(cbMetrics), &matching[static_cast<size_t>(i)], bytes);
  *pcFonts = copy;
  return total - copy;
}
