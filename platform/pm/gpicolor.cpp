// gpicolor.cpp - colour indices and the 16-colour palette they are drawn in.
#include "platform/pm/pmint.h"

namespace pm {
namespace {

struct PaletteEntry {
  LONG index;
  // Colour without alpha; RgbOfIndex adds the opaque byte, so CLR_BROWN's 0x808000 is returned as
  // 0xFF808000.
  QRgb rgb;
};

constexpr PaletteEntry kPalette[] = {
    {CLR_WHITE, 0xFFFFFF},     {CLR_BLACK, 0x000000},    {CLR_BACKGROUND, 0xFFFFFF},
    {CLR_BLUE, 0x0000FF},      {CLR_RED, 0xFF0000},      {CLR_PINK, 0xFF00FF},
    {CLR_GREEN, 0x00FF00},     {CLR_CYAN, 0x00FFFF},     {CLR_YELLOW, 0xFFFF00},
    {CLR_NEUTRAL, 0x000000},   {CLR_DARKGRAY, 0x808080}, {CLR_DARKBLUE, 0x000080},
    {CLR_DARKRED, 0x800000},   {CLR_DARKPINK, 0x800080}, {CLR_DARKGREEN, 0x008000},
    {CLR_DARKCYAN, 0x008080},  {CLR_BROWN, 0x808000},    {CLR_PALEGRAY, 0xC0C0C0},
};

}  // namespace

// The background flag matters for CLR_DEFAULT alone: white behind things, black for things drawn.
// An index outside the table gives opaque black in both cases.
QRgb RgbOfIndex(LONG index, bool background) {
  if (index == CLR_DEFAULT) return background ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
  for (const PaletteEntry &e : kPalette)
    if (e.index == index) return 0xFF000000u | e.rgb;
  return qRgb(0, 0, 0);
}

}  // namespace pm

// The mask drops the alpha byte, so CLR_RED gives 0xFF0000 and CLR_DEFAULT gives 0.
ULONG GpiQueryRGBColorOfIndex(LONG lColor) { return pm::RgbOfIndex(lColor, false) & 0xFFFFFFu; }
