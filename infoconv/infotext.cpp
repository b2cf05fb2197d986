// infotext.cpp - one Info node's text in our markup.
#include "infoconv/infotext.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "infoconv/infonames.h"

namespace {

constexpr char Quote = '\x7f';             // quotes a name that holds commas or colons
constexpr std::size_t MaxRefChars = 400;   // a reference longer than this is text, not markup
constexpr std::size_t TabWidth = 8;
constexpr std::size_t IndexTargetColumn = 40;   // where an index line names the node

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The converted text, built line by line with the column a reader sees.
struct Emitter {
  std::string Out;
  std::size_t Col = 0;          // characters shown on the current line
  std::size_t LineBegin = 0;    // where the current line begins in Out

  void Char(char c) {
    if (c == '\t') {
      do Out += ' ';
      while (++Col % TabWidth != 0);
      return;
    }
    if ((static_cast<unsigned char>(c) < 0x20) || c == Quote) return;   // control characters
    if (Col == 0 && Out.size() == LineBegin && c == ';') {   // would read as a tag line
      Out += ' ';
      ++Col;
    }
    if (c == '~' || c == '^' || c == '`') {
      Out += ShownText(std::string(1, c));
      ++Col;
      return;
    }
    Out += c;
    if (!IsContinuation(c)) ++Col;
  }
  void Text(const std::string &S) {
    for (char c : S) Char(c);
  }
  // Bytes that Char would copy as they are: appended in one go.
  void Plain(const char *p, std::size_t n) {
    if (n == 0) return;
    if (Col == 0 && Out.size() == LineBegin && *p == ';') {
      Char(*p++);
      --n;
    }
    Out.append(p, n);
    for (std::size_t i = 0; i < n; ++i) Col += !IsContinuation(p[i]);
  }
  void Markup(const std::string &M, std::size_t Visible) {
    Out += M;
    Col += Visible;
  }
  void PadTo(std::size_t Column) {
    do Out += ' ';
    while (++Col < Column);
  }
  void NewLine() {
    while (Out.size() > LineBegin && Out.back() == ' ') Out.pop_back();
    Out += "\r\n";
    LineBegin = Out.size();
    Col = 0;
  }
  std::string LastWord() const {
    std::size_t end = Out.size();
    while (end > LineBegin && Out[end - 1] == ' ') --end;
    std::size_t begin = end;
    while (begin > LineBegin && Out[begin - 1] != ' ') --begin;
    return FoldedName(Out.substr(begin, end - begin));
  }
};

bool StartsWith(const std::string &Text, std::size_t at, const char *pWord) {
  return Text.compare(at, std::strlen(pWord), pWord) == 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

std::string Collapsed(const std::string &Text) {
  std::string out;
  for (char c : Text) {
    if (IsSpace(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Text[at] ends a name when it is one of Stops; a colon or a period ends one only before a
// blank, a line end or the end of the text ("keyedit:showphoto:", "ASN.1 structure.").
bool IsStop(const std::string &Text, std::size_t at, const char *pStops) {
  char c = Text[at];
  if (!std::strchr(pStops, c)) return false;
  if (c != ':' && c != '.') return true;
  if (at + 1 >= Text.size()) return true;
  char next = Text[at + 1];
  return next == ' ' || next == '\n' || next == '\t' || (c == ':' && next == ':') ||
         (c == '.' && next == ')');
}

// A name at Text[at]: \x7f-quoted, or up to one of Stops (or a blank line). Moves at past it;
// false when it runs too long or into the end of the text.
bool ReadName(const std::string &Text, std::size_t &at, const char *pStops, std::string &Name,
              bool MayEndText) {
  if (at < Text.size() && Text[at] == Quote) {
    std::size_t close = Text.find(Quote, at + 1);
    if (close == std::string::npos || close - at > MaxRefChars) return false;
    Name = Collapsed(Text.substr(at + 1, close - at - 1));
    at = close + 1;
    return true;
  }
  std::size_t begin = at;
  if (at < Text.size() && Text[at] == '(') {   // "(manual)" may hold stop characters
    std::size_t close = Text.find(')', at);
    if (close != std::string::npos && close - at < MaxRefChars) at = close + 1;
  }
  while (at < Text.size() && !IsStop(Text, at, pStops)) {
    if (Text[at] == '\n' && at + 1 < Text.size() && Text[at + 1] == '\n') return false;
    if (at - begin > MaxRefChars) return false;
    ++at;
  }
  if (at >= Text.size() && !MayEndText) return false;
  Name = Collapsed(Text.substr(begin, at - begin));
  return !Name.empty();
}

struct Reference {
  std::string Label;    // what the reader sees
  std::string Target;   // the Info node it leads to
  std::size_t End;      // the first byte after it (a terminating '.' or ',' is left there)
};

// A cross reference "*note LABEL: NODE." or "*note NODE::" beginning at Text[at].
bool ParseReference(const std::string &Text, std::size_t at, Reference &Ref) {
  std::size_t q = at + 5;
  if (q >= Text.size() || !IsSpace(Text[q])) return false;
  while (q < Text.size() && IsSpace(Text[q])) ++q;
  if (!ReadName(Text, q, ":", Ref.Label, false) || q >= Text.size() || Text[q] != ':')
    return false;
  // A label that reaches another reference is plain text without a colon of its own.
  if (FoldedName(Ref.Label).find("*note") != std::string::npos) return false;
  if (q + 1 < Text.size() && Text[q + 1] == ':') {
    Ref.Target = Ref.Label;
    Ref.End = q + 2;
    return true;
  }
  ++q;
  while (q < Text.size() && IsSpace(Text[q])) ++q;
  if (!ReadName(Text, q, ",.\t", Ref.Target, true)) return false;
  Ref.End = q;
  return true;
}

// What a reader sees in place of "*note": "see", "See", or nothing after words that already
// lead into the reference ("described in *note X::").
std::string NotePrefix(const Emitter &E, bool Capital) {
  if (Capital) return "See ";
  static const char *const Leading[] = {"see", "in", "of", "from", "to", "and", "or", "also",
                                        "at", "on", "under", "with", "by", "the", "its"};
  std::string word = E.LastWord();
  for (const char *pWord : Leading)
    if (word == pWord) return "";
  return "see ";
}

std::size_t IndentAt(const std::string &Text, std::size_t at) {
  std::size_t begin = Text.rfind('\n', at == 0 ? 0 : at - 1);
  begin = begin == std::string::npos ? 0 : begin + 1;
  std::size_t end = begin;
  while (end < Text.size() && Text[end] == ' ') ++end;
  return end - begin;
}

// A byte that Emitter::Char copies unchanged and that begins no reference.
bool IsPlain(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x20 && u != 0x7f && c != '*' && c != '~' && c != '^' && c != '`';
}

// Emits Text from at to its line end (the line end included), references as links.
std::size_t ConvertRun(Emitter &E, LinkBook &Book, const std::string &Text, std::size_t at) {
  while (at < Text.size() && Text[at] != '\n') {
    std::size_t plain = at;
    while (plain < Text.size() && IsPlain(Text[plain])) ++plain;
    if (plain > at) {
      E.Plain(Text.data() + at, plain - at);
      at = plain;
      continue;
    }
    Reference Ref;
    bool isNote = Text[at] == '*' && at + 4 < Text.size() &&
                  (StartsWith(Text, at + 1, "note") || StartsWith(Text, at + 1, "Note"));
    if (!isNote || !ParseReference(Text, at, Ref)) {
      E.Char(Text[at++]);
      continue;
    }
    bool spanned = Text.find('\n', at) < Ref.End;
    E.Text(NotePrefix(E, Text[at + 1] == 'N'));
    std::size_t visible = 0;
    std::string markup = LinkMarkup(Book, Ref.Label, Ref.Target, visible);
    E.Markup(markup, visible);
    at = Ref.End;
    if (!spanned) continue;
    // The reference ran over a line end: what followed it there starts a new line again.
    if (at < Text.size() && (Text[at] == '.' || Text[at] == ',')) E.Char(Text[at++]);
    std::size_t rest = at;
    while (rest < Text.size() && Text[rest] == ' ') ++rest;
    if (rest < Text.size() && Text[rest] != '\n') {
      std::size_t indent = IndentAt(Text, at);
      E.NewLine();
      if (indent > 0) E.PadTo(indent);
      at = rest;
    }
  }
  E.NewLine();
  return at < Text.size() ? at + 1 : at;
}

struct MenuEntry {
  std::string Label;
  std::string Target;
  std::size_t Rest;         // where the text after the entry begins
  std::size_t RestColumn;   // its column in the Info line
};

// An index entry's label may hold ": " itself ("* range: flag:   PO Files."): it runs to the
// last colon of the line that a blank follows.
bool ReadIndexLabel(const std::string &Text, std::size_t &at, std::string &Label) {
  std::size_t eol = std::min(Text.find('\n', at), Text.size());
  for (std::size_t c = eol; c-- > at;) {
    if (Text[c] != ':' || (c + 1 < eol && Text[c + 1] != ' ' && Text[c + 1] != '\t')) continue;
    if (c > at && Text[c - 1] == ':') --c;   // "label::"
    Label = Text.substr(at, c - at);
    at = c;
    return !Label.empty();
  }
  return false;
}

bool ParseMenuEntry(const std::string &Text, std::size_t at, bool IsIndex, MenuEntry &Entry) {
  std::size_t q = at + 2;
  bool named = IsIndex && Text[q] != Quote ? ReadIndexLabel(Text, q, Entry.Label)
                                          : ReadName(Text, q, ":\n", Entry.Label, false);
  if (!named || Text[q] != ':') return false;
  if (q + 1 < Text.size() && Text[q + 1] == ':') {
    Entry.Target = Entry.Label;
    q += 2;
  } else {
    ++q;
    while (q < Text.size() && Text[q] == ' ') ++q;
    if (!ReadName(Text, q, ",.\t\n", Entry.Target, true)) return false;
    if (q < Text.size() && (Text[q] == '.' || Text[q] == ',')) ++q;
  }
  while (q < Text.size() && (Text[q] == ' ' || Text[q] == '\t')) ++q;
  Entry.Rest = q;
  std::size_t lineBegin = Text.rfind('\n', at == 0 ? 0 : at - 1);
  lineBegin = lineBegin == std::string::npos || at == 0 ? at : lineBegin + 1;
  Entry.RestColumn = CharCount(Text.substr(lineBegin, q - lineBegin));
  return true;
}

// "ls <1>" is the second index entry "ls": a reader sees "ls".
std::string WithoutEntryNumber(const std::string &Entry) {
  std::size_t open = Entry.rfind(" <");
  if (open != std::string::npos && Entry.back() == '>') return Entry.substr(0, open);
  return Entry;
}

bool IsLineNumberOnly(const std::string &Text, std::size_t at, std::size_t eol) {
  std::string line = Collapsed(Text.substr(at, eol - at));
  return line.compare(0, 6, "(line ") == 0 && line.back() == ')';
}

void EmitIndexLine(Emitter &E, LinkBook &Book, const std::string &Entry,
                   const std::string &Target) {
  E.Text("  ");
  std::size_t visible = 0;
  std::string link = LinkMarkup(Book, Entry, Target, visible);
  E.Markup(link, visible);
  E.PadTo(std::max(IndexTargetColumn, E.Col + 2));
  E.Text(Target);
}

// Images and the index marker: "\0\b[image src=... alt=...\0\b]" shows its alt text.
std::string WithoutMarkers(const std::string &Body) {
  static const std::string Open("\0\b[", 3), Close("\0\b]", 3);
  if (Body.find('\0') == std::string::npos) return Body;
  std::string out;
  std::size_t at = 0;
  for (std::size_t open = Body.find(Open); open != std::string::npos; open = Body.find(Open, at)) {
    out.append(Body, at, open - at);
    std::size_t close = Body.find(Close, open + 3);
    std::string inside = Body.substr(open + 3, close == std::string::npos ? std::string::npos
                                                                          : close - open - 3);
    if (inside.compare(0, 5, "image") == 0) {
      std::size_t alt = inside.find("alt=\"");
      std::size_t src = inside.find("src=\"");
      std::size_t from = alt != std::string::npos ? alt + 5 : src != std::string::npos ? src + 5 : 0;
      std::size_t to = from ? inside.find('"', from) : 0;
      out += "[image: " + (from ? inside.substr(from, to - from) : std::string("?")) + "]";
    }
    at = close == std::string::npos ? Body.size() : close + 3;
  }
  out.append(Body, at, std::string::npos);
  return out;
}

}  // namespace

std::string ConvertNodeText(LinkBook &Book, const InfoNode &Node, std::vector<IndexEntry> &Entries) {
  std::string unmarked;   // the text without images and markers, when it has any
  if (Node.Body.find('\0') != std::string::npos) unmarked = WithoutMarkers(Node.Body);
  const std::string &text = unmarked.empty() ? Node.Body : unmarked;
  Emitter E;
  E.Out.reserve(text.size() + text.size() / 8);
  bool inMenu = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t eol = std::min(text.find('\n', at), text.size());
    if (StartsWith(text, at, "* Menu:")) {
      E.Text("Menu:");
      at = ConvertRun(E, Book, text, at + 7);
      inMenu = true;
      continue;
    }
    MenuEntry Entry;
    if (inMenu && StartsWith(text, at, "* ") && ParseMenuEntry(text, at, Node.IsIndex, Entry)) {
      if (Node.IsIndex) {
        std::string shown = WithoutEntryNumber(Entry.Label);
        EmitIndexLine(E, Book, shown, Entry.Target);
        Entries.push_back({shown, Entry.Target});
        E.NewLine();
        at = eol < text.size() ? eol + 1 : eol;
        continue;
      }
      E.Text("\u2022 ");
      std::size_t visible = 0;
      std::string link = LinkMarkup(Book, Entry.Label, Entry.Target, visible);
  E.Markup(link, visible);
      if (Entry.Rest < text.size() && text[Entry.Rest] != '\n')
        E.PadTo(std::max(Entry.RestColumn, E.Col + 2));
      at = ConvertRun(E, Book, text, Entry.Rest);
      continue;
    }
    if (Node.IsIndex && inMenu && IsLineNumberOnly(text, at, eol)) {
      at = eol < text.size() ? eol + 1 : eol;
      continue;
    }
    at = ConvertRun(E, Book, text, at);
  }
  return E.Out;
}

std::string NodeHeading(const std::string &Body) {
  std::size_t at = 0;
  for (int skipped = 0; skipped < 4 && at < Body.size() && Body[at] == '\n'; ++skipped) ++at;
  std::size_t eol = Body.find('\n', at);
  if (eol == std::string::npos) return "";
  std::string line = Body.substr(at, eol - at);
  std::size_t next = Body.find('\n', eol + 1);
  std::string under = Body.substr(eol + 1, next == std::string::npos ? std::string::npos
                                                                      : next - eol - 1);
  if (line.empty() || under.size() < 2 || !std::strchr("*=-.", under[0])) return "";
  if (under.find_first_not_of(under[0]) != std::string::npos) return "";
  std::size_t chars = CharCount(line);
  if (under.size() + 2 < chars || under.size() > chars + 2) return "";
  std::string heading = Collapsed(WithoutMarkers(line));
  for (char &c : heading)
    if (static_cast<unsigned char>(c) < 0x20 || c == Quote) c = ' ';
  return heading;
}

std::string HeaderLinks(LinkBook &Book, const InfoNode &Node) {
  Emitter E;
  const std::pair<const char *, const std::string *> Fields[] = {
      {"Next: ", &Node.Next}, {"Prev: ", &Node.Prev}, {"Up: ", &Node.Up}};
  for (const auto &[pLabel, pName] : Fields) {
    if (pName->empty()) continue;
    if (E.Col > 0) E.Text("  ");
    E.Text(pLabel);
    std::size_t visible = 0;
    std::string link = LinkMarkup(Book, *pName, *pName, visible);
  E.Markup(link, visible);
  }
  if (E.Col == 0) return "";
  E.NewLine();
  return E.Out;
}

namespace {

constexpr std::size_t EntriesOnOnePage = 200;   // more than this: one node per letter

// "L" for an entry that begins with l or L, "Symbols" for one that begins otherwise.
std::string InitialOf(const std::string &Entry) {
  char c = Entry.empty() ? ' ' : Entry[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? std::string(1, c) : "Symbols";
}

std::string EntryLines(LinkBook &Book, const std::vector<IndexEntry> &Entries) {
  Emitter E;
  const IndexEntry *pLast = nullptr;
  for (const IndexEntry &Entry : Entries) {
    if (pLast && pLast->Entry == Entry.Entry && pLast->Target == Entry.Target) continue;
    EmitIndexLine(E, Book, Entry.Entry, Entry.Target);
    E.NewLine();
    pLast = &Entry;
  }
  return E.Out;
}

}  // namespace

std::vector<IndexPage> IndexPages(LinkBook &Book, std::vector<IndexEntry> Entries,
                                  const std::string &IndexName) {
  std::vector<std::pair<std::string, std::size_t>> keys;   // folded entry, its place
  keys.reserve(Entries.size());
  for (std::size_t i = 0; i < Entries.size(); ++i) keys.emplace_back(FoldedName(Entries[i].Entry), i);
  std::sort(keys.begin(), keys.end());   // ties keep their order: the place is part of the key
  std::vector<IndexEntry> sorted;
  sorted.reserve(Entries.size());
  for (const auto &key : keys) sorted.push_back(std::move(Entries[key.second]));
  Entries.swap(sorted);
  if (Entries.size() <= EntriesOnOnePage)
    return {{IndexName, IndexName, "\r\n" + EntryLines(Book, Entries)}};
  std::map<std::string, std::vector<IndexEntry>> byInitial;   // "A" ... "Z", "Symbols"
  for (const IndexEntry &Entry : Entries) byInitial[InitialOf(FoldedName(Entry.Entry))].push_back(Entry);
  std::vector<std::pair<std::string, std::vector<IndexEntry>>> letters;   // Symbols first
  auto symbols = byInitial.find("Symbols");
  if (symbols != byInitial.end()) {
    letters.push_back(*symbols);
    byInitial.erase(symbols);
  }
  letters.insert(letters.end(), byInitial.begin(), byInitial.end());
  std::string row = "  ";
  for (const auto &[initial, entries] : letters) row += "~" + initial + ";;" + IndexName + "~  ";
  while (row.back() == ' ') row.pop_back();
  row += "\r\n";
  std::vector<IndexPage> pages;
  pages.push_back({IndexName, IndexName,
                   "\r\n" + std::to_string(Entries.size()) +
                       " entries, by their first letter:\r\n\r\n" + row});
  for (const auto &[initial, entries] : letters)
    pages.push_back({initial + ";;" + IndexName, IndexName + ": " + initial,
                     "Up: ~" + IndexName + "~\r\n\r\n" + row + "\r\n" + EntryLines(Book, entries)});
  return pages;
}
