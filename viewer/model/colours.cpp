// colours.cpp - colour names and the colour settings of node text and of the hotspot cursor.
#include "viewer/model/colours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/general.h"
#include "common/tags.h"
#include "platform/os/chartext.h"
#include "platform/pm/gpi.h"

namespace {

struct ColourName {
  PCSZ Name;    // the name as an author writes it
  LONG Value;   // its colour index
};

// Within one first letter (two for the light shades) the names are tried in this order.
constexpr ColourName ColourNames[] = {
    {"black", CLR_BLACK},        {"white", CLR_WHITE},        {"blue", CLR_DARKBLUE},
    {"lblue", CLR_BLUE},         {"red", CLR_DARKRED},        {"lred", CLR_RED},
    {"green", CLR_DARKGREEN},    {"lgreen", CLR_GREEN},       {"cyan", CLR_DARKCYAN},
    {"lcyan", CLR_CYAN},         {"magenta", CLR_DARKPINK},   {"lmagenta", CLR_PINK},
    {"yellow", CLR_YELLOW},      {"brown", CLR_BROWN},        {"darkgray", CLR_DARKGRAY},
    {"lgray", CLR_PALEGRAY},
};

// Candidates for a first letter, in the order they are tried.
constexpr PCSZ CandidatesB[] = {"blue", "brown", "black"};
constexpr PCSZ CandidatesLG[] = {"lgreen", "lgray"};

LONG ValueOf(PCSZ pName) {
  for (const auto &c : ColourNames)
    if (strcmp(c.Name, pName) == 0) return c.Value;
  return CLR_BLACK;
}

bool StartsWith(PCSZ pText, PCSZ pName) { return QvAsciiNCaseCmp(pText, pName, strlen(pName)) == 0; }

template <size_t N>
LONG TryInOrder(PCSZ pText, const PCSZ (&Names)[N]) {
  for (PCSZ pName : Names)
    if (StartsWith(pText, pName)) return ValueOf(pName);
  return CLR_BLACK;
}

LONG TryOne(PCSZ pText, PCSZ pName) { return StartsWith(pText, pName) ? ValueOf(pName) : CLR_BLACK; }

LONG LightShade(PCSZ pText) {
  switch (QvFoldAscii(static_cast<unsigned char>(pText[1]))) {
    case 'b': return TryOne(pText, "lblue");
    case 'r': return TryOne(pText, "lred");
    case 'g': return TryInOrder(pText, CandidatesLG);
    case 'c': return TryOne(pText, "lcyan");
    case 'm': return TryOne(pText, "lmagenta");
    default: return CLR_BLACK;
  }
}

// Which fields of a colour set a key changes; null: the key is ignored in that setting.
struct ColourKey {
  PCSZ Key;
  LONG NodeObjectAttributes::*Text;
  LONG NodeObjectAttributes::*Cursor;
};

constexpr ColourKey ColourKeys[] = {
    {Fg, &NodeObjectAttributes::RegFgClr, &NodeObjectAttributes::CursorFgClr},
    {Bg, &NodeObjectAttributes::RegBgClr, &NodeObjectAttributes::CursorBgClr},
    {Hfg, &NodeObjectAttributes::LinkFgClr, nullptr},
    {Hbg, &NodeObjectAttributes::LinkBgClr, nullptr},
    {Hilite, &NodeObjectAttributes::HighFgClr, nullptr},
};

// Walks the words of Sptr; for each word that begins with a key, sets the field the setting
// (text or cursor) gives that key.
void ApplyKeys(NODEOBJECTATTR *pNOA, PCSZ Sptr, bool bCursor) {
  if (!pNOA || !Sptr) return;
  for (PCSZ pWord = pSkipBlankCharNStr(Sptr); *pWord;
       pWord = pSkipBlankCharNStr(pLocateBlankCharNStr(pWord + 1))) {
    for (const auto &k : ColourKeys) {
      if (!StartsWith(pWord, k.Key)) continue;
      LONG NodeObjectAttributes::*Field = bCursor ? k.Cursor : k.Text;
      if (Field) pNOA->*Field = Color2Long(pWord + strlen(k.Key));
      break;
    }
  }
}

}  // namespace

LONG Color2Long(PCSZ ptr2char) {
  if (!ptr2char || !*ptr2char) return CLR_BLACK;
  switch (QvFoldAscii(static_cast<unsigned char>(ptr2char[0]))) {
    case 'b': return TryInOrder(ptr2char, CandidatesB);
    case 'c': return TryOne(ptr2char, "cyan");
    case 'd': return TryOne(ptr2char, "darkgray");
    case 'g': return TryOne(ptr2char, "green");
    case 'l': return LightShade(ptr2char);
    case 'm': return TryOne(ptr2char, "magenta");
    case 'r': return TryOne(ptr2char, "red");
    case 'w': return TryOne(ptr2char, "white");
    case 'y': return TryOne(ptr2char, "yellow");
    default: return CLR_BLACK;
  }
}

namespace {

double Linear(ULONG Channel) {
  const double c = Channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(ULONG Rgb) {
  return 0.2126 * Linear((Rgb >> 16) & 0xFF) + 0.7152 * Linear((Rgb >> 8) & 0xFF) + 0.0722 * Linear(Rgb & 0xFF);
}

}  // namespace

double ContrastRatio(ULONG Rgb1, ULONG Rgb2) {
  const double a = Luminance(Rgb1), b = Luminance(Rgb2);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

LONG ContrastingColour(LONG Background) {
  const ULONG Rgb = GpiQueryRGBColorOfIndex(Background);
  return ContrastRatio(Rgb, 0x000000) >= ContrastRatio(Rgb, 0xFFFFFF) ? CLR_BLACK : CLR_WHITE;
}

void SetTextDef(NODEOBJECTATTR *pNOA, PCSZ Sptr) { ApplyKeys(pNOA, Sptr, false); }

void SetCursorDef(NODEOBJECTATTR *pNOA, PCSZ Sptr) { ApplyKeys(pNOA, Sptr, true); }

void SetBoxDef(NODEOBJECTATTR *, PCSZ) {}

USHORT CharToInt(PCSZ ptr2char) {
  auto IsDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (!ptr2char || !IsDigit(ptr2char[0])) return 0;
  USHORT Value = static_cast<USHORT>(ptr2char[0] - '0');
  if (IsDigit(ptr2char[1])) Value = static_cast<USHORT>(Value * 10 + (ptr2char[1] - '0'));
  return Value;
}
