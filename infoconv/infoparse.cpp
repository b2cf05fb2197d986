// infoparse.cpp - splitting Info text into nodes, and the indirect and tag tables.
#include "infoconv/infoparse.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

#include "infoconv/inforead.h"

namespace {

constexpr char Separator = '\x1f';
constexpr char Quote = '\x7f';   // quotes a name holding commas or colons, and ends a tag entry

// One section of an Info file: what follows a separator, up to the next one.
struct Section {
  std::size_t Begin;   // first byte after the separator line
  std::size_t End;     // the next separator, or the end of the text
};

std::vector<Section> SplitSections(const std::string &Text) {
  std::vector<Section> out;
  std::size_t at = Text.find(Separator);
  while (at != std::string::npos) {
    std::size_t begin = at + 1;
    while (begin < Text.size() && (Text[begin] == '\f' || Text[begin] == '\r')) ++begin;
    if (begin < Text.size() && Text[begin] == '\n') ++begin;
    std::size_t next = Text.find(Separator, begin);
    out.push_back({begin, next == std::string::npos ? Text.size() : next});
    at = next;
  }
  return out;
}

std::size_t LineEnd(const std::string &Text, std::size_t from, std::size_t end) {
  std::size_t nl = Text.find('\n', from);
  return nl == std::string::npos || nl > end ? end : nl;
}

bool StartsWith(const std::string &Text, std::size_t at, const char *pWord) {
  for (std::size_t i = 0; pWord[i]; ++i)
    if (at + i >= Text.size() || Text[at + i] != pWord[i]) return false;
  return true;
}

// The value of a header field: \x7f-quoted, or up to a comma, a tab or the end of the line.
std::string FieldValue(const std::string &Line, std::size_t &at) {
  while (at < Line.size() && Line[at] == ' ') ++at;
  std::string value;
  if (at < Line.size() && Line[at] == Quote) {
    std::size_t close = Line.find(Quote, at + 1);
    if (close == std::string::npos) close = Line.size();
    value = Line.substr(at + 1, close - at - 1);
    at = close + 1;
    return value;
  }
  std::size_t stop = Line.find_first_of(",\t", at);
  if (stop == std::string::npos) stop = Line.size();
  value = Line.substr(at, stop - at);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
  at = stop;
  return value;
}

// Fills the names of Node from its header line; false when the line names no node.
bool ParseHeader(const std::string &Line, InfoNode &Node) {
  bool named = false;
  std::size_t at = 0;
  while (at < Line.size()) {
    while (at < Line.size() && (Line[at] == ' ' || Line[at] == ',' || Line[at] == '\t')) ++at;
    std::size_t colon = Line.find(':', at);
    if (colon == std::string::npos) break;
    std::string key = Line.substr(at, colon - at);
    at = colon + 1;
    std::string value = FieldValue(Line, at);
    if (key == "Node") {
      Node.Name = value;
      named = !value.empty();
    } else if (key == "Next") {
      Node.Next = value;
    } else if (key == "Prev" || key == "Previous") {
      Node.Prev = value;
    } else if (key == "Up") {
      Node.Up = value;
    } else if (key != "File") {
      break;   // the rest of the line is a comment, as in the dir file's header
    }
  }
  return named;
}

// A line at column 0 that is another node's header: a lost separator before it.
bool IsStrayHeader(const std::string &Text, std::size_t at) {
  if (!StartsWith(Text, at, "File: ")) return false;
  std::size_t end = LineEnd(Text, at, Text.size());
  std::size_t node = Text.find("Node: ", at);
  return node != std::string::npos && node < end;
}

void AddNode(const std::string &Text, std::size_t begin, std::size_t end,
             const std::string &Where, InfoManual &M) {
  std::size_t lineEnd = LineEnd(Text, begin, end);
  InfoNode Node;
  if (!ParseHeader(Text.substr(begin, lineEnd - begin), Node)) {
    M.Notes.push_back(Where + ": a node header names no node; its text is left out");
    return;
  }
  std::size_t bodyBegin = lineEnd < end ? lineEnd + 1 : end;
  // A header line inside the text means the separator before it was lost: split there.
  std::size_t at = bodyBegin;
  while (at < end) {
    if (IsStrayHeader(Text, at) && at > bodyBegin && Text[at - 1] == '\n') {
      M.Notes.push_back(Where + ": no node separator before the header of a node after \"" +
                        Node.Name + "\"");
      Node.Body = Text.substr(bodyBegin, at - bodyBegin);
      Node.IsIndex = Node.Body.find(std::string("\0\b[index\0\b]", 11)) != std::string::npos;
      M.Nodes.push_back(std::move(Node));
      AddNode(Text, at, end, Where, M);
      return;
    }
    std::size_t nl = Text.find('\n', at);
    if (nl == std::string::npos || nl >= end) break;
    at = nl + 1;
  }
  Node.Body = Text.substr(bodyBegin, end - bodyBegin);
  Node.IsIndex = Node.Body.find(std::string("\0\b[index\0\b]", 11)) != std::string::npos;
  M.Nodes.push_back(std::move(Node));
}

struct TagEntry {
  bool IsNode;
  std::string Name;
  unsigned long Offset;
};

// Reads "Node: NAME\x7fOFFSET" and "Ref: NAME\x7fOFFSET" lines; counts the nodes and gives
// each anchor the node listed last before it.
void ParseTagTable(const std::string &Text, Section S, const std::string &Where,
                   InfoManual &M) {
  std::vector<TagEntry> entries;
  std::size_t at = LineEnd(Text, S.Begin, S.End) + 1;
  bool damaged = false;
  while (at < S.End) {
    std::size_t end = LineEnd(Text, at, S.End);
    std::string line = Text.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line == "(Indirect)" || line == "\r") continue;
    bool isNode = line.compare(0, 6, "Node: ") == 0;
    bool isRef = line.compare(0, 5, "Ref: ") == 0;
    std::size_t del = line.rfind(Quote);
    if ((!isNode && !isRef) || del == std::string::npos) {
      damaged = true;
      continue;
    }
    std::size_t nameAt = isNode ? 6 : 5;
    char *pEnd = nullptr;
    unsigned long offset = std::strtoul(line.c_str() + del + 1, &pEnd, 10);
    if (pEnd == line.c_str() + del + 1) damaged = true;
    entries.push_back({isNode, line.substr(nameAt, del - nameAt), offset});
  }
  if (damaged) M.Notes.push_back(Where + ": the tag table has lines that are not entries");
  M.TagTableNodes = std::count_if(entries.begin(), entries.end(),
                                  [](const TagEntry &E) { return E.IsNode; });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TagEntry &a, const TagEntry &b) { return a.Offset < b.Offset; });
  const TagEntry *pLastNode = nullptr;
  for (const TagEntry &E : entries) {
    if (E.IsNode)
      pLastNode = &E;
    else if (pLastNode)
      M.Anchors.push_back({E.Name, pLastNode->Name});
  }
}

std::vector<std::string> ParseIndirect(const std::string &Text, Section S) {
  std::vector<std::string> pieces;
  std::size_t at = LineEnd(Text, S.Begin, S.End) + 1;
  while (at < S.End) {
    std::size_t end = LineEnd(Text, at, S.End);
    std::string line = Text.substr(at, end - at);
    at = end + 1;
    std::size_t colon = line.rfind(": ");
    if (colon != std::string::npos && colon > 0) pieces.push_back(line.substr(0, colon));
  }
  return pieces;
}

// The value of the "coding:" line of a Local Variables section.
std::string CodingOf(const std::string &Text, Section S) {
  std::size_t at = Text.find("coding:", S.Begin);
  if (at == std::string::npos || at >= S.End) return "";
  at += 7;
  while (at < S.End && Text[at] == ' ') ++at;
  std::size_t end = Text.find_first_of(" \r\n", at);
  return Text.substr(at, (end == std::string::npos || end > S.End ? S.End : end) - at);
}

bool FileExists(const std::string &Path) {
  struct stat st;
  return stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A tag table that counts other nodes than the file holds is wrong: said once.
void CheckAgainstTagTable(InfoManual &M) {
  if (M.TagTableNodes >= 0 && static_cast<std::size_t>(M.TagTableNodes) != M.Nodes.size())
    M.Notes.push_back("the tag table lists " + std::to_string(M.TagTableNodes) +
                      " nodes, the file holds " + std::to_string(M.Nodes.size()));
}

}  // namespace

std::vector<std::string> ParseInfoText(const std::string &Text, const std::string &Where,
                                       InfoManual &M) {
  std::vector<std::string> pieces;
  for (const Section &S : SplitSections(Text)) {
    if (StartsWith(Text, S.Begin, "File:") || StartsWith(Text, S.Begin, "Node:"))
      AddNode(Text, S.Begin, S.End, Where, M);
    else if (StartsWith(Text, S.Begin, "Tag Table:"))
      ParseTagTable(Text, S, Where, M);
    else if (StartsWith(Text, S.Begin, "Indirect:"))
      pieces = ParseIndirect(Text, S);
    else if (StartsWith(Text, S.Begin, "Local Variables:"))
      M.Coding = CodingOf(Text, S);
  }
  return pieces;
}

std::string InfoManualName(const std::string &Path) {
  std::size_t slash = Path.rfind('/');
  std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  for (const char *pSuffix : {".gz", ".xz", ".bz2", ".info"}) {
    std::size_t len = std::char_traits<char>::length(pSuffix);
    if (name.size() > len && name.compare(name.size() - len, len, pSuffix) == 0)
      name.resize(name.size() - len);
  }
  return name;
}

std::string FindInfoPiece(const std::string &MainPath, const std::string &PieceName) {
  std::size_t slash = MainPath.rfind('/');
  std::string dir = slash == std::string::npos ? "" : MainPath.substr(0, slash + 1);
  std::size_t pieceSlash = PieceName.rfind('/');
  std::string base = pieceSlash == std::string::npos ? PieceName : PieceName.substr(pieceSlash + 1);
  if (base.empty() || base == "." || base == "..") return "";
  for (const char *pSuffix : {"", ".gz", ".xz"}) {
    std::string path = dir + base + pSuffix;
    if (FileExists(path)) return path;
  }
  return "";
}

bool ParseInfoManual(const char *pPath, InfoManual &M) {
  M = InfoManual{};
  M.Name = InfoManualName(pPath);
  std::string text, note;
  InfoReadResult rc = ReadInfoBytes(pPath, text, note);
  if (rc == InfoReadResult::Failed) {
    M.Notes.push_back(std::string(pPath) + ": " + note);
    return false;
  }
  if (rc == InfoReadResult::Partial)
    M.Notes.push_back(std::string(pPath) + ": " + note + "; the nodes before it are kept");
  M.Pieces.push_back(pPath);
  std::vector<std::string> pieces = ParseInfoText(text, pPath, M);
  for (const std::string &piece : pieces) {
    std::string path = FindInfoPiece(pPath, piece);
    if (path.empty()) {
      M.Notes.push_back(std::string(pPath) + ": the piece " + piece + " is missing");
      continue;
    }
    rc = ReadInfoBytes(path.c_str(), text, note);
    if (rc != InfoReadResult::Complete)
      M.Notes.push_back(path + ": " + note +
                        (rc == InfoReadResult::Partial ? "; the nodes before it are kept" : ""));
    if (rc == InfoReadResult::Failed) continue;
    M.Pieces.push_back(path);
    ParseInfoText(text, path, M);
  }
  CheckAgainstTagTable(M);
  if (M.Nodes.empty()) {
    M.Notes.push_back(std::string(pPath) + ": no node could be read");
    return false;
  }
  return true;
}
