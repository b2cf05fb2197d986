// Fuzz target: the node builder's line parsers on one fuzzed line: colour names and colour
// settings, ;seclvl() levels, the two-digit number reader, and links and highlights
// (LocateLinks). Every link and highlight must lie inside the rewritten line.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzscratch.h"
#include "listhndl/listhndl.h"
#include "platform/pm/gpi.h"
#include "viewer/model/model.h"

namespace {

using qvfuzz::Expect;

void CheckColours(const char *line) {
  const LONG colour = Color2Long(line);
  Expect(colour >= CLR_DEFAULT && colour <= CLR_PALEGRAY);
  NODEOBJECTATTR attrs = DefaultColours;
  SetTextDef(&attrs, line);
  SetCursorDef(&attrs, line);
  SetBoxDef(&attrs, line);
  for (LONG value : {attrs.RegFgClr, attrs.RegBgClr, attrs.LinkFgClr, attrs.LinkBgClr,
                     attrs.CursorFgClr, attrs.CursorBgClr, attrs.HighFgClr})
    Expect(value >= CLR_DEFAULT && value <= CLR_PALEGRAY);
  Expect(CharToInt(line) <= 99);
}

void CheckMarks(ULONG list, ULONG shown, ULONG row, std::size_t textSize) {
  for (auto *mark = static_cast<HOTSPOTSTEXT *>(Reset(list)); mark != nullptr;
       mark = static_cast<HOTSPOTSTEXT *>(NextElement(list))) {
    Expect(mark->Row == row);
    Expect(ULONG(mark->Col) + mark->Len <= shown);
    Expect(mark->HotSpot != nullptr && std::strlen(mark->HotSpot) <= textSize);
  }
}

void CheckLinks(const std::string &text) {
  NODEOBJECT *node = NewNodeObject("Fuzz");
  Expect(node != nullptr);
  node->hHotSpots = CreateList();
  node->hHighLights = CreateList();
  SetNodeSecurity(node, text.c_str());
  Expect(node->ViewSecLvl <= 99 && node->EditSecLvl <= 99);

  std::string line = text;
  const ULONG shownPlusOne = LocateLinks(node, line.data(), 7);
  Expect(shownPlusOne >= 1);
  Expect(std::strlen(line.c_str()) <= text.size()); // rewritten in place, never longer
  CheckMarks(node->hHotSpots, shownPlusOne - 1, 7, text.size());
  CheckMarks(node->hHighLights, shownPlusOne - 1, 7, text.size());
  DiscardNodeObject(node);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  CheckColours(text.c_str());
  CheckLinks(text);
  Expect(Color2Long(nullptr) == -1 && CharToInt(nullptr) == 0);
  return 0;
}
