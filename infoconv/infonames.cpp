// infonames.cpp - names and shown text for converted Info manuals.
#include "infoconv/infonames.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr char LookAlikeTilde[] = "\u223c";       // tilde operator
constexpr char LookAlikeCaret[] = "\u02c6";       // modifier letter circumflex
constexpr char LookAlikeBackQuote[] = "\u02cb";   // modifier letter grave accent

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

std::string ReplaceAll(std::string Text, const std::string &From, const std::string &To) {
  for (std::size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
  return Text;
}

}  // namespace

std::string ShortHash(const std::string &Text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : Text) h = (h ^ c) * 16777619u;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>((h ^ (h >> 16)) & 0xffff));
  return buf;
}

std::size_t CharCount(const std::string &Text) {
  std::size_t n = 0;
  for (char c : Text)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string CutChars(const std::string &Text, std::size_t MaxChars) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (IsContinuation(Text[i])) continue;
    if (n == MaxChars) return Text.substr(0, i);
    ++n;
  }
  return Text;
}

std::string SourceNodeName(const std::string &InfoName) {
  std::string name = LinkName(InfoName);
  if (CharCount(name) > MaxSourceNameChars)
    name = CutChars(name, MaxSourceNameChars - 5) + "#" + ShortHash(InfoName);
  return name;
}

std::string LinkName(const std::string &InfoName) {
  std::string name;
  name.reserve(InfoName.size());
  for (char c : InfoName) {
    if (c == '~')
      name += LookAlikeTilde;
    else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')   // line ends, NUL, tabs
      name += ' ';
    else
      name += c;
  }
  return ReplaceAll(name, ";;", "; ;");
}

std::string ShownText(const std::string &Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    if (c == '~')
      out += LookAlikeTilde;
    else if (c == '^')
      out += LookAlikeCaret;
    else if (c == '`')
      out += LookAlikeBackQuote;
    else
      out += c;
  }
  return out;
}

std::string ManualFileName(const std::string &Manual) {
  std::string name;
  for (char c : Manual) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '+' || c == '-';
    name += plain ? c : '_';
  }
  if (name.empty() || name[0] == '.') name.insert(0, "_");
  return name + ".txt";
}

void SplitInfoTarget(const std::string &Target, std::string &Manual, std::string &Node) {
  Manual.clear();
  Node = Target;
  std::size_t at = 0;
  while (at < Target.size() && Target[at] == ' ') ++at;
  if (at >= Target.size() || Target[at] != '(') return;
  std::size_t close = Target.find(')', at);
  if (close == std::string::npos) return;
  Manual = Target.substr(at + 1, close - at - 1);
  Node = Target.substr(close + 1);
  std::size_t first = Node.find_first_not_of(' ');
  Node = first == std::string::npos ? "Top" : Node.substr(first);
  while (!Manual.empty() && Manual.back() == ' ') Manual.pop_back();
}
