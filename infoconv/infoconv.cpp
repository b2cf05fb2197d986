// infoconv.cpp - converting a whole Info manual into one source file.
#include "infoconv/infoconv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstdlib>

#include "infoconv/infolinks.h"
#include "infoconv/infonames.h"
#include "infoconv/infotext.h"
#include "platform/os/os.h"
#include "platform/os/osreplace.h"

namespace {

// "coding: iso-8859-1" in the Local Variables: the text is Latin-1, kept as UTF-8 here.
bool IsLatin1(const InfoManual &M) {
  std::string coding = FoldedName(M.Coding);
  return coding == "iso-8859-1" || coding == "latin-1" || coding == "iso-latin-1";
}

// Bytes from 0x80 up become two: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). The loop
// variable is unsigned because a signed char would make those bytes negative and pass them through
// as ASCII.
std::string Latin1ToUtf8(const std::string &Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 8);
  for (unsigned char c : Text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

// The node that opens the file: Top when there is one, else the first.
std::size_t FirstNodeIndex(const InfoManual &M) {
  for (std::size_t i = 0; i < M.Nodes.size(); ++i)
    if (FoldedName(M.Nodes[i].Name) == "top") return i;
  return 0;
}

// FirstNodeIndex returns 0 both for a Top in first place and for no Top at all, so the name is
// checked again. The empty test must come first, as index 0 would not exist.
bool HasTop(const InfoManual &M) {
  if (M.Nodes.empty()) return false;
  return FoldedName(M.Nodes[FirstNodeIndex(M)].Name) == "top";
}

// Used for text that must stay on one line, the stamp comment and a title taken from a node name:
// a line break inside would end that line early.
std::string OneLine(std::string Text) {
  for (char &c : Text)
    if (c == '\r' || c == '\n') c = ' ';
  return Text;
}

// Joined by emit, these make node A with title T into ";start(A)", ";title() T", the tags and
// text, then ";end(A)".
const std::string StartWord = ";start(", TitleWord = ")\r\n;title() ", LineEnd = "\r\n",
                  EndWord = ";end(", CloseLine = ")\r\n";

struct ConvertedNode {
  std::string Name;   // our node name
  std::string Title;
  std::string Text;   // header links and text lines
};

}  // namespace

std::string IndexNodeName(const std::string &Manual) { return SourceNodeName("Index of " + Manual); }

std::string ConvertInfoManual(const InfoManual &Parsed, const std::string &FirstLine,
                              std::set<std::string> *pOthers, std::vector<std::string> &Notes) {
  // Filled only for a Latin-1 manual, since Parsed may not be changed. M refers to this copy from
  // then on, so it has to live as long as the function.
  InfoManual Latin;
  const InfoManual *pM = &Parsed;
  if (IsLatin1(Parsed)) {
    Latin = Parsed;
    for (InfoNode &N : Latin.Nodes) N.Body = Latin1ToUtf8(N.Body);
    pM = &Latin;
  }
  const InfoManual &M = *pM;
  LinkBook Book = CreateLinkBook(M);
  std::vector<IndexEntry> entries;
  std::vector<ConvertedNode> nodes;
  std::set<std::string> seen;
  for (const InfoNode &N : M.Nodes) {
    std::string name = NodeNameFor(Book, N.Name);
    // Names are compared exactly as the Info file spells them, and the first node of a name wins.
    if (!seen.insert(N.Name).second) {
      Notes.push_back("a second node named \"" + N.Name + "\" is left out");
      continue;
    }
    std::string heading = NodeHeading(N.Body);
    std::string text = HeaderLinks(Book, N);
    // This also collects the node's index entries. Whether the index exists is therefore known
    // only after the loop, which is why nodes are stored first and written later.
    text += ConvertNodeText(Book, N, entries);
    nodes.push_back({name, heading.empty() ? OneLine(N.Name) : heading, std::move(text)});
  }
  std::string indexName = IndexNodeName(M.Name);
  // No index is made without entries, nor when the manual already has a node of that name, which
  // would otherwise appear twice.
  bool hasIndex = !entries.empty() && NodeNameFor(Book, "Index of " + M.Name).empty();
  std::string tags;
  if (hasIndex) tags += ";indxf() " + Book.File + " " + indexName + "\r\n";
  if (HasTop(M))
    tags += ";toc() " + Book.File + " " + NodeNameFor(Book, M.Nodes[FirstNodeIndex(M)].Name) + "\r\n";

  std::string out;
  if (!FirstLine.empty()) out += "; " + OneLine(FirstLine) + "\r\n";
  std::size_t first = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (FoldedName(nodes[i].Name) == "top") first = i;
  std::size_t size = 0;
  // The name counts twice, for the start and end lines. The fixed words take 29 bytes, so 40
  // leaves some room; the tags are added below, once per node.
  for (const ConvertedNode &N : nodes) size += N.Text.size() + 2 * N.Name.size() + N.Title.size() + 40;
  out.reserve(size + nodes.size() * tags.size());
  auto emit = [&](const ConvertedNode &N) {
    for (const std::string *pPart : std::initializer_list<const std::string *>{&StartWord, &N.Name, &TitleWord, &N.Title, &LineEnd, &tags, &N.Text,
                                     &EndWord, &N.Name, &CloseLine})
      out += *pPart;
  };
  if (!nodes.empty()) emit(nodes[first]);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (i != first) emit(nodes[i]);
  if (hasIndex) {
    for (IndexPage &page : IndexPages(Book, entries, indexName))
      emit({page.Name, page.Title, std::move(page.Text)});
  }
  // Redirects and missing names are read from the book last, after the node texts and index pages
  // have been made with it.
  out += RedirectNodes(Book);
  for (const std::string &missing : Book.Missing)
    Notes.push_back("links to the missing node \"" + missing + "\" are shown as text");
  if (pOthers) pOthers->insert(Book.OtherManuals.begin(), Book.OtherManuals.end());
  return out;
}

int WriteFileReplacing(const std::string &Path, const std::string &Text) {
  HFILE hFile = QV_INVALID_HFILE;
  PSZ pTemp = nullptr;
  // errno is cleared before each call so that a value found after a failure belongs to that call;
  // if none was set, EIO stands in.
  errno = 0;
  if (QvCreateFileBeside(Path.c_str(), &hFile, &pTemp) != NO_ERROR) return errno ? errno : EIO;
  // From here until the matching call with null, a signal that ends the program also removes the
  // unfinished file.
  QvRemoveOnSignal(pTemp);
  int rc = 0;
  for (std::size_t done = 0; done < Text.size() && rc == 0;) {
    // Writes go in parts of at most 1 MiB, which keeps the count within a ULONG: 2.5 MiB takes
    // three writes. A short write counts as a failure.
    ULONG part = static_cast<ULONG>(std::min<std::size_t>(Text.size() - done, 1u << 20)), written = 0;
    errno = 0;
    if (DosWrite(hFile, Text.data() + done, part, &written) != NO_ERROR || written != part)
      rc = errno ? errno : EIO;
    done += written;
  }
  errno = 0;
  // The file is closed even after a failed write, but the first error is the one reported.
  if (DosClose(hFile) != NO_ERROR && rc == 0) rc = errno ? errno : EIO;
  errno = 0;
  // Path is replaced only once everything is written and closed, so a failure leaves the old file
  // as it was.
  if (rc == 0 && QvReplaceFile(pTemp, Path.c_str()) != NO_ERROR) rc = errno ? errno : EIO;
  if (rc != 0) QvRemoveFile(pTemp);
  QvRemoveOnSignal(nullptr);
  std::free(pTemp);
  return rc;
}

bool ConvertInfoFile(const char *pInfoPath, const std::string &OutDir, const std::string &FirstLine,
                     InfoConversion &Result) {
  Result = InfoConversion{};
  InfoManual M;
  bool parsed = ParseInfoManual(pInfoPath, M);
  Result.Manual = M.Name;
  // Name and notes are copied before the parse result is tested, so that a caller can still tell
  // why a file failed.
  Result.Notes = M.Notes;
  if (!parsed) return false;
  Result.Nodes = M.Nodes.size();
  std::string text = ConvertInfoManual(M, FirstLine, &Result.OtherManuals, Result.Notes);
  Result.OutputPath = OutDir + ManualFileName(M.Name);
  int rc = WriteFileReplacing(Result.OutputPath, text);
  if (rc != 0) {
    Result.Notes.push_back(Result.OutputPath + ": " + std::strerror(rc));
    return false;
  }
  return true;
}
