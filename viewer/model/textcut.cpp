// textcut.cpp - cutting texts to a number of characters.
#include "viewer/model/textcut.h"

#include <cstring>

#include "platform/os/chartext.h"

std::string CutToChars(PCSZ pText, size_t Len, ULONG MaxChars) {
  if (!pText) return {};
  return std::string(pText, QvTextByteOffset(pText, Len, MaxChars));
}

std::string CutToChars(PCSZ pText, ULONG MaxChars) {
  return CutToChars(pText, pText ? strlen(pText) : 0, MaxChars);
}
