// Fuzz target: the Info converter. The input is an Info file (plain, or gzip or xz by its first
// bytes); whatever it holds, the result must be a well-formed source file: every node closed,
// no text line that reads as a tag, and every link naming a node of the file.
#include <cstdint>
#include <set>
#include <string>

#include "fuzzscratch.h"
#include "infoconv/infoconv.h"
#include "infoconv/infolinks.h"
#include "infoconv/infoparse.h"

namespace {

using qvfuzz::Expect;

bool Begins(const std::string &Line, const char *pPrefix) { return Line.rfind(pPrefix, 0) == 0; }

std::vector<std::string> Lines(const std::string &Text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < Text.size();) {
    std::size_t end = Text.find("\r\n", at);
    Expect(end != std::string::npos);   // every line ends in CR LF
    out.push_back(Text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// The targets of the tilde links of a text line.
std::vector<std::string> LinkTargets(const std::string &Line) {
  std::vector<std::string> out;
  for (std::size_t open = Line.find('~'); open != std::string::npos; open = Line.find('~', open + 1)) {
    std::size_t close = Line.find('~', open + 1);
    Expect(close != std::string::npos);   // no link runs to the end of the line
    out.push_back(Line.substr(open + 1, close - open - 1));
    open = close;
  }
  return out;
}

void CheckSource(const std::string &Text) {
  std::set<std::string> names;
  std::vector<std::string> targets;
  std::string node;
  for (const std::string &line : Lines(Text)) {
    if (node.empty()) {
      if (Begins(line, "; ")) continue;   // the stamp line
      Expect(Begins(line, ";start(") && line.back() == ')');
      node = line.substr(7, line.size() - 8);
      Expect(names.insert(FoldedName(node)).second);   // names are unique
      continue;
    }
    if (line == ";end(" + node + ")") {
      node.clear();
      continue;
    }
    if (!line.empty() && line[0] == ';') {
      Expect(Begins(line, ";title() ") || Begins(line, ";indxf() ") || Begins(line, ";toc() ") ||
             Begins(line, ";file() "));
      continue;
    }
    for (const std::string &t : LinkTargets(line)) targets.push_back(t);
  }
  Expect(node.empty());
  for (const std::string &t : targets) Expect(names.count(FoldedName(t)) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string path = qvfuzz::WriteScratch("m.info", data, size);
  InfoManual M;
  if (!ParseInfoManual(path.c_str(), M)) return 0;
  std::vector<std::string> notes;
  CheckSource(ConvertInfoManual(M, "stamp", nullptr, notes));
  return 0;
}
