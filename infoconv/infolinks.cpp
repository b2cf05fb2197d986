// infolinks.cpp - resolving Info references to our nodes, and the redirect nodes they need.
#include "infoconv/infolinks.h"

#include "infoconv/infonames.h"

namespace {

// The name a reader's link spells for Target, and the file tag parameter of the node it
// leads to; false when Target is a node of this manual that does not exist.
bool Resolve(LinkBook &Book, const std::string &Target, std::string &Name, std::string &FileTag) {
  std::string manual, node;
  SplitInfoTarget(Target, manual, node);
  std::string other = manual.empty() ? "" : InfoManualName(manual);
  if (other.empty() || other == Book.Manual) {
    Name = NodeNameFor(Book, node);
    if (Name.empty()) {
      Book.Missing.insert(node);
      return false;
    }
    FileTag = Book.File + " " + Name;
    return true;
  }
  std::string trimmed = Target.substr(Target.find_first_not_of(' '));
  Name = SourceNodeName(trimmed);
  FileTag = ManualFileName(other) + " " + SourceNodeName(node);
  Book.OtherManuals.insert(other);
  return true;
}

void AddRedirect(LinkBook &Book, const std::string &Name, const std::string &FileTag) {
  if (Book.Redirects.emplace(Name, FileTag).second) Book.RedirectOrder.push_back(Name);
}

}  // namespace

bool SameFolded(const std::string &A, const std::string &B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

std::string FoldedName(const std::string &Name) {
  std::string out = Name;
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string NodeNameFor(const LinkBook &Book, const std::string &InfoName) {
  auto exact = Book.Exact.find(InfoName);
  if (exact != Book.Exact.end()) return exact->second;
  auto folded = Book.Folded.find(FoldedName(InfoName));
  return folded == Book.Folded.end() ? "" : folded->second;
}

namespace {

// Gives InfoName a name of ours no other name of the manual has. False when it has one already.
bool AddName(LinkBook &Book, std::set<std::string> &Taken, const std::string &InfoName) {
  if (Book.Exact.count(InfoName)) return false;
  std::string first = SourceNodeName(InfoName), name = first;
  for (int n = 2; Taken.count(FoldedName(name)); ++n)   // a distinguishing end, until unique
    name = CutChars(first, MaxSourceNameChars - 10) + "#" + ShortHash(InfoName) + "-" + std::to_string(n);
  Taken.insert(FoldedName(name));
  Book.Exact.emplace(InfoName, name);
  Book.Folded.emplace(FoldedName(InfoName), name);
  return true;
}

}  // namespace

LinkBook CreateLinkBook(const InfoManual &M) {
  LinkBook Book;
  Book.Manual = M.Name;
  Book.File = ManualFileName(M.Name);
  std::set<std::string> taken;   // our names, folded
  for (const InfoNode &N : M.Nodes) AddName(Book, taken, N.Name);
  for (const InfoAnchor &A : M.Anchors) {
    std::string node = NodeNameFor(Book, A.Node);
    if (node.empty() || !AddName(Book, taken, A.Name)) continue;
    AddRedirect(Book, Book.Exact.at(A.Name), Book.File + " " + node);
  }
  return Book;
}

std::string LinkMarkup(LinkBook &Book, const std::string &Shown, const std::string &Target,
                       std::size_t &VisibleChars) {
  std::string shown = LinkName(Shown);
  VisibleChars = CharCount(shown);
  std::string name, fileTag;
  if (!Resolve(Book, Target, name, fileTag)) return ShownText(Shown);
  bool external = fileTag.compare(0, Book.File.size() + 1, Book.File + " ") != 0;
  // A redirect named as the link may not take the name of one of the manual's own nodes.
  bool nameTaken = external && Book.Folded.count(FoldedName(name)) != 0;
  if (SameFolded(shown, name) && !nameTaken) {
    if (external) AddRedirect(Book, name, fileTag);
    return "~" + shown + "~";
  }
  std::string hidden = shown + ";;" + name;
  if (CharCount(hidden) > MaxSourceNameChars) hidden = shown + ";;#" + ShortHash(name);
  if (CharCount(hidden) > MaxSourceNameChars) return ShownText(Shown);
  AddRedirect(Book, hidden, fileTag);
  return "~" + hidden + "~";
}

std::string RedirectNodes(const LinkBook &Book) {
  std::string out;
  for (const std::string &name : Book.RedirectOrder) {
    out += ";start(" + name + ")\r\n";
    out += ";file() " + Book.Redirects.at(name) + "\r\n";
    out += ";end(" + name + ")\r\n";
  }
  return out;
}
