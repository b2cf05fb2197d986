// Fonts: the three families, each a list of sizes largest first with measured integer
// metrics; logical fonts matched exactly by lMatch; a family that is not installed is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "pmtestenv.h"

namespace {

std::vector<FONTMETRICS> FontsOf(PCSZ face) {
  LONG count = 0;
  LONG total = GpiQueryFonts(0, QF_PUBLIC, face, &count, sizeof(FONTMETRICS), nullptr);
  std::vector<FONTMETRICS> fonts(static_cast<size_t>(total));
  count = total;
  if (total > 0) {
    EXPECT_EQ(GpiQueryFonts(0, QF_PUBLIC, face, &count, sizeof(FONTMETRICS), fonts.data()), 0);
  }
  fonts.resize(static_cast<size_t>(count));
  return fonts;
}

// Asks for a listed font by its match number as logical font 1 and selects it; the result of
// GpiCreateLogFont.
LONG SelectListed(HPS hps, const FONTMETRICS &m) {
  FATTRS fat;
  std::memset(&fat, 0, sizeof(fat));
  fat.usRecordLength = sizeof(fat);
  fat.lMatch = m.lMatch;
  std::strcpy(fat.szFacename, m.szFacename);
  LONG matched = GpiCreateLogFont(hps, nullptr, 1, &fat);
  GpiSetCharSet(hps, 1);
  return matched;
}

TEST(Fonts, EachFamilyIsAListOfSizesLargestFirstWithWholeMetrics) {
  for (PCSZ face : {"System Monospaced", "System Vio", "Courier"}) {
    std::vector<FONTMETRICS> fonts = FontsOf(face);
    ASSERT_GE(fonts.size(), 3u) << face;  // the packages of the set-up install all three
    for (size_t i = 0; i < fonts.size(); ++i) {
      const FONTMETRICS &m = fonts[i];
      EXPECT_EQ(strcasecmp(m.szFacename, face), 0);
      EXPECT_EQ(m.fsDefn & FM_DEFN_OUTLINE, 0);
      EXPECT_GT(m.lAveCharWidth, 0);
      EXPECT_GT(m.lMaxBaselineExt, m.lMaxDescender);
      EXPECT_GE(m.lMaxDescender, 0);
      EXPECT_NE(m.lMatch, 0);
      if (i > 0) {
        EXPECT_LE(m.lMaxBaselineExt, fonts[i - 1].lMaxBaselineExt) << face << " " << i;
        bool same = m.lMaxBaselineExt == fonts[i - 1].lMaxBaselineExt && m.lAveCharWidth == fonts[i - 1].lAveCharWidth;
        EXPECT_FALSE(same) << "two entries with one cell in " << face;
      }
    }
  }
}

TEST(Fonts, NoSizeHasALineBelowTwelvePelsAndTheListsReachLargeScreens) {
  for (PCSZ face : {"System Monospaced", "System Vio", "Courier"}) {
    std::vector<FONTMETRICS> fonts = FontsOf(face);
    ASSERT_FALSE(fonts.empty()) << face;
    for (const FONTMETRICS &m : fonts)
      EXPECT_GE(m.lMaxBaselineExt, 12) << face;
    EXPECT_GE(fonts.front().lMaxBaselineExt, 32) << face;  // a line for a 4K screen or a reader at a distance
  }
}

TEST(Fonts, QueryWithoutAFaceListsEveryFamilyAndCountsWhatDidNotFit) {
  LONG none = 0;
  LONG total = GpiQueryFonts(0, QF_PUBLIC, nullptr, &none, sizeof(FONTMETRICS), nullptr);
  EXPECT_EQ(static_cast<size_t>(total),
            FontsOf("System Monospaced").size() + FontsOf("System Vio").size() + FontsOf("Courier").size());
  FONTMETRICS two[2];
  LONG count = 2;
  EXPECT_EQ(GpiQueryFonts(0, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), two), total - 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(GpiQueryFonts(0, QF_PUBLIC, nullptr, nullptr, sizeof(FONTMETRICS), two), GPI_ALTERROR);
  count = 0;
  EXPECT_EQ(GpiQueryFonts(0, QF_PUBLIC, "No Such Face", &count, sizeof(FONTMETRICS), nullptr), 0);
}

TEST(Fonts, LogicalFontsMatchExactlyAndSelectTheCell) {
  HWND hwnd = pmt::MakeRecorder(100, 100);
  HPS hps = GpiCreatePS(pmt::gHab, WinOpenWindowDC(hwnd), nullptr, PU_PELS);
  ASSERT_NE(hps, 0u);
  for (const FONTMETRICS &want : FontsOf("Courier")) {
    EXPECT_EQ(SelectListed(hps, want), FONT_MATCH);
    FONTMETRICS got;
    ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof(got), &got));
    EXPECT_EQ(got.lAveCharWidth, want.lAveCharWidth);
    EXPECT_EQ(got.lMaxBaselineExt, want.lMaxBaselineExt);
    EXPECT_EQ(got.lMaxDescender, want.lMaxDescender);
  }
  FATTRS unknown;
  std::memset(&unknown, 0, sizeof(unknown));
  std::strcpy(unknown.szFacename, "Helv");
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 2, &unknown), FONT_DEFAULT);
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 0, &unknown), GPI_ERROR);
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 255, &unknown), GPI_ERROR);
  EXPECT_FALSE(GpiSetCharSet(hps, 77));  // never defined
  GpiDestroyPS(hps);
  WinDestroyWindow(hwnd);
}

// The rows of ink of one character drawn in black on white at (x, baseline), as the lowest
// and highest inked row; both -1 when nothing was drawn.
struct Ink {
  LONG low = -1, high = -1;
};

Ink InkOf(HWND hwnd, HPS hps, LONG x, LONG baseline, LONG width, const char *ch) {
  RECTL all{0, 0, 100, 100};
  WinFillRect(hps, &all, CLR_WHITE);
  GpiSetColor(hps, CLR_BLACK);
  POINTL at{x, baseline};
  GpiCharStringAt(hps, &at, 1, ch);
  Ink ink;
  for (LONG y = 0; y < 100; ++y)
    for (LONG col = x; col < x + width; ++col)
      if (pmtest::TdPixel(hwnd, col, y) != 0xFFFFFFu) {
        if (ink.low < 0) ink.low = y;
        ink.high = y;
      }
  return ink;
}

// Each listed size draws at its own size: the ink of "H" sits inside the cell the metrics
// give, and it shrinks from the first (largest) size of a family to the last.
TEST(Fonts, EverySizeDrawsInsideItsOwnCell) {
  HWND hwnd = pmt::MakeRecorder(100, 100);
  HPS hps = GpiCreatePS(pmt::gHab, WinOpenWindowDC(hwnd), nullptr, PU_PELS);
  ASSERT_NE(hps, 0u);
  const LONG baseline = 40, x = 10;
  for (PCSZ face : {"System Monospaced", "System Vio", "Courier"}) {
    std::vector<FONTMETRICS> fonts = FontsOf(face);
    ASSERT_FALSE(fonts.empty()) << face;
    std::vector<LONG> heights;
    for (const FONTMETRICS &m : fonts) {
      ASSERT_EQ(SelectListed(hps, m), FONT_MATCH);
      Ink ink = InkOf(hwnd, hps, x, baseline, m.lAveCharWidth, "H");
      ASSERT_GE(ink.low, 0) << face << " " << m.lEmHeight;
      EXPECT_GE(ink.low, baseline - m.lMaxDescender) << face << " " << m.lEmHeight;
      EXPECT_LT(ink.high, baseline + m.lMaxAscender) << face << " " << m.lEmHeight;
      heights.push_back(ink.high - ink.low + 1);
    }
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_LE(heights[i], heights[i - 1]) << face << " " << i;
    EXPECT_LT(heights.back(), heights.front()) << face;
  }
  GpiDestroyPS(hps);
  WinDestroyWindow(hwnd);
}

// The pels of a row of cells drawn as black on white: one string per cell column.
std::vector<std::string> CellPels(HWND hwnd, HPS hps, const FONTMETRICS &m, const char *text, int cells) {
  RECTL all{0, 0, 200, 100};
  WinFillRect(hps, &all, CLR_WHITE);
  GpiSetColor(hps, CLR_BLACK);
  POINTL at{0, 40};
  GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(text)), text);
  std::vector<std::string> out(static_cast<size_t>(cells) + 1);  // and the pels right of the text
  for (LONG x = 0; x < 200; ++x)
    for (LONG y = 0; y < 100; ++y) {
      const size_t cell = std::min<size_t>(static_cast<size_t>(x / m.lAveCharWidth), static_cast<size_t>(cells));
      out[cell] += pmtest::TdPixel(hwnd, x, y) == 0xFFFFFFu ? '.' : '#';
    }
  return out;
}

// Hebrew alef is not in System Monospaced's face but in another installed one: it is drawn
// from that face inside its own cell, its neighbours where they were, and it is not the box
// the face shows for a character that no installed face has (Thai ko kai).
TEST(Fonts, ACharacterTheFaceLacksComesFromAFallbackFaceInsideItsCell) {
  HWND hwnd = pmt::MakeRecorder(200, 100);
  HPS hps = GpiCreatePS(pmt::gHab, WinOpenWindowDC(hwnd), nullptr, PU_PELS);
  ASSERT_NE(hps, 0u);
  std::vector<FONTMETRICS> mono = FontsOf("System Monospaced");
  ASSERT_FALSE(mono.empty());
  const FONTMETRICS &m = mono.back();  // a small size: three cells well inside the window
  ASSERT_EQ(SelectListed(hps, m), FONT_MATCH);
  const auto Alef = CellPels(hwnd, hps, m, "x\xD7\x90x", 3);
  const auto Blank = CellPels(hwnd, hps, m, "x x", 3);
  const auto Missing = CellPels(hwnd, hps, m, "x\xE0\xB8\x81x", 3);
  EXPECT_NE(Alef[1].find('#'), std::string::npos);  // something is drawn in its cell
  EXPECT_NE(Alef[1], Missing[1]);                   // and it is not the missing-glyph box
  EXPECT_EQ(Alef[0], Blank[0]);                     // the neighbours and what lies right of
  EXPECT_EQ(Alef[2], Blank[2]);                     // them are untouched
  EXPECT_EQ(Alef[3], Blank[3]);
  GpiDestroyPS(hps);
  WinDestroyWindow(hwnd);
}

TEST(Fonts, AFamilyThatIsNotInstalledHasAnEmptyList) {
  ASSERT_FALSE(FontsOf("System Vio").empty());
  pmtest::TdHideFontFamily("System Vio");
  EXPECT_TRUE(FontsOf("System Vio").empty());
  EXPECT_FALSE(FontsOf("System Monospaced").empty());
  EXPECT_FALSE(FontsOf("Courier").empty());
}

}  // namespace
