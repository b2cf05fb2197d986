// doccheck.cpp - the document checker: runs qvxref and qvtree over a document and resolves
// every link, file tag, shown file, index and table-of-contents target it finds.
#include "tests/docs/doccheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/docs/runprog.h"

namespace fs = std::filesystem;

namespace doccheck {

namespace {

// ---- text helpers -----------------------------------------------------------------------

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool StartsWithNoCase(const std::string &line, const std::string &prefix) {
  return line.size() >= prefix.size() && Lower(line.substr(0, prefix.size())) == Lower(prefix);
}

// Only the blank character is skipped, not tabs; a string of nothing but blanks gives an empty
// one.
std::string SkipBlanks(const std::string &s) {
  size_t at = s.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : s.substr(at);
}

std::string Separators(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// The closing slash stays in the result, so callers join directory and file name by plain
// concatenation; a path without a slash gives an empty directory.
std::string DirOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFile(const std::string &path) {
  std::error_code ec;
  // The error_code form keeps is_regular_file from throwing, so a path that can't be examined
  // counts as no file.
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The name of a start line: the text after ";start(" up to its matching ")".
std::string StartName(const std::string &line) {
  // The scan begins after the 7 characters of ";start(", with that parenthesis already counted,
  // hence depth 1. ";start(A(b)c) x" gives "A(b)c"; without a matching ')' the whole rest of the
  // line is the name.
  int depth = 1;
  std::string name;
  for (size_t i = 7; i < line.size(); ++i) {
    if (line[i] == '(') ++depth;
    if (line[i] == ')' && --depth == 0) return name;
    name += line[i];
  }
  return name;
}

// The parameter of tag `keyword` ("title" ...) on a line of node `name`, in the plain or the
// qualified form; false when the line is not that tag.
bool TagParam(const std::string &line, const std::string &keyword, const std::string &name,
              std::string *param) {
  std::string plain = ";" + keyword + "()";
  std::string qualified = ";" + keyword + "(" + name + ")";
  // Both forms match as prefixes without regard to letter case. For node "Setup", ";title(SETUP)
  // First steps" and ";title() First steps" both give "First steps".
  if (StartsWithNoCase(line, qualified)) {
    *param = SkipBlanks(line.substr(qualified.size()));
    return true;
  }
  if (StartsWithNoCase(line, plain)) {
    *param = SkipBlanks(line.substr(plain.size()));
    return true;
  }
  return false;
}

// ---- the document's files -----------------------------------------------------------------

struct Node {
  std::string name;                      // full name, as on the start line
  std::string title;                     // ;title() or the name up to its first ";;"
  size_t line = 0;                       // number of the start line, from 1
  bool ended = false;                    // its end line was found
  std::vector<std::string> targets;      // ;file(), ;toc() and ;indxf() parameters
  std::vector<std::string> shows;        // ;show() parameters
  std::vector<std::string> returns;      // ;return() parameters
};

// The nodes of one file in file order. Find ignores letter case, returns the first of several
// nodes with the same name, and hands out a pointer into the vector, which must not grow while
// that pointer is in use.
struct SourceFile {
  std::string path;
  std::vector<Node> nodes;
  const Node *Find(const std::string &name) const {
    for (const Node &n : nodes)
      if (Lower(n.name) == Lower(name)) return &n;
    return nullptr;
  }
};

// Each start line opens a node whose tags are gathered by an inner scan up to its own end line.
// The outer loop then resumes at the line after the start line, not after the end line, so a start
// line inside another node is recorded as well.
SourceFile ScanFile(const std::string &path, const std::vector<std::string> &lines) {
  SourceFile file;
  file.path = path;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!StartsWithNoCase(lines[i], ";start(")) continue;
    Node node;
    node.name = StartName(lines[i]);
    node.line = i + 1;
    bool titled = false;
    std::string param;
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const std::string &l = lines[j];
      if (l.empty() || l[0] != ';') continue;
      if (StartsWithNoCase(l, ";end(" + node.name + ")")) {
        node.ended = true;
        break;
      }
      // Only the first title counts; a second one fails this test and matches none of the tags
      // below.
      if (!titled && TagParam(l, "title", node.name, &param)) {
        node.title = param;
        titled = true;
      } else if (TagParam(l, "file", node.name, &param) ||
                 TagParam(l, "toc", node.name, &param) ||
                 TagParam(l, "indxf", node.name, &param)) {
        node.targets.push_back(param);
      } else if (TagParam(l, "show", node.name, &param)) {
        node.shows.push_back(param);
      } else if (TagParam(l, "return", node.name, &param)) {
        node.returns.push_back(param);
      }
    }
    // A node named "Setup;;2" without a title tag gets the title "Setup"; without ";;" the whole
    // name is used, since find then returns npos.
    if (!titled) node.title = node.name.substr(0, node.name.find(";;"));
    file.nodes.push_back(node);
  }
  return file;
}

// A target parameter split as the viewer splits it: a file name (with or without a directory),
// then a node name.
struct Target {
  std::string dir, file, node;
};

// With node directory "/docs/", "MAIN.TXT Second node" gives "/docs/", "MAIN.TXT" and "Second
// node". "sub\MAIN.TXT" alone gives "sub/" and "MAIN.TXT", and the node name falls back to
// nodeName. Everything after the first run of blanks belongs to the node name, inner blanks
// included.
Target SplitTarget(const std::string &param, const std::string &nodeDir,
                   const std::string &nodeName) {
  std::string rest = SkipBlanks(param);
  size_t end = rest.find(' ');
  std::string word = Separators(rest.substr(0, end));
  // A colon also ends the directory part, so "C:MAIN.TXT" splits into "C:" and "MAIN.TXT".
  size_t cut = word.find_last_of("/:");
  Target t;
  t.dir = cut == std::string::npos ? nodeDir : word.substr(0, cut + 1);
  t.file = cut == std::string::npos ? word : word.substr(cut + 1);
  std::string node = end == std::string::npos ? std::string() : SkipBlanks(rest.substr(end));
  t.node = node.empty() ? nodeName : node;
  return t;
}

// One object serves one check: Run fills the members step by step, and later steps read what
// earlier ones gathered. Problems are collected rather than thrown, so one bad link doesn't hide
// the next.
class Checker {
 public:
  Checker(const Tools &tools, const std::string &start, const std::string &pathFile)
      : tools_(tools), start_(start), pathFile_(pathFile) {}

  Report Run();

 private:
  void Problem(const std::string &what) { problems_.push_back(what); }
  std::string Where(const SourceFile &f, const Node &n) const {
    return BaseOf(f.path) + ":" + std::to_string(n.line) + " node '" + n.name + "'";
  }
  const SourceFile *Load(const std::string &path);
  std::string Locate(const std::string &file, const std::string &dir) const;
  void ReadSearchPath();
  void ReadProfile();
  bool RunXref(const std::string &start, const std::string &tag, std::vector<std::string> *files,
               std::vector<std::array<std::string, 3>> *links);
  void CheckLinks(const std::vector<std::array<std::string, 3>> &links,
                  const std::vector<std::string> &files, const std::string &onlyFile);
  void CheckTargets(const SourceFile &file);
  void CheckReachable();
  void CheckTree();
  bool ResolvesByLookup(const std::string &link, const std::string &fromDir);

  Tools tools_;
  std::string start_, pathFile_;
  std::vector<std::string> searchPath_;
  std::map<std::string, std::string> lookup_;     // lower-case node name -> file name
  // Load hands out pointers into this map and callers keep them while loading more files; a
  // std::map leaves its elements in place on insertion, which a vector or hash map with open
  // addressing would not.
  std::map<std::string, SourceFile> files_;       // every file read, by path
  std::vector<std::string> walked_;               // files that qvxref read, in its order
  std::set<std::string> named_;                   // lower-case names that something leads to
  std::set<std::string> lookupOk_;                // lower-case names resolved by lookup
  std::vector<std::string> problems_;
  std::set<std::string> used_;                    // files the document uses
};

// Each path is read and scanned once. An empty path, which is what Locate returns for a file it
// can't find, fails to open and gives null, so callers can nest the two calls and test only the
// final pointer.
const SourceFile *Checker::Load(const std::string &path) {
  auto found = files_.find(path);
  if (found != files_.end()) return &found->second;
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines)) return nullptr;
  return &files_.emplace(path, ScanFile(path, lines)).first->second;
}

// The path of `file` looked for in `dir` (when not empty), then along the search path.
std::string Checker::Locate(const std::string &file, const std::string &dir) const {
  if (file.empty()) return std::string();
  // Directory and name are joined as they stand, so dir and each search path entry must end in a
  // separator.
  if (!dir.empty() && IsFile(dir + file)) return dir + file;
  for (const std::string &entry : searchPath_)
    if (!entry.empty() && IsFile(entry + file)) return entry + file;
  return std::string();
}

void Checker::ReadSearchPath() {
  if (!ReadLines(pathFile_, &searchPath_)) Problem("search path file not readable: " + pathFile_);
  for (std::string &entry : searchPath_) entry = Separators(entry);
}

// The profile beside the first file: its password and lookup files must be there, and the
// lookup file's entries are read for the link checks.
void Checker::ReadProfile() {
  // The name is cut at its first dot: "/docs/MAIN.TXT" leads to "/docs/MAIN.pro". A document
  // without a profile is no problem, and the method then just returns.
  std::string base = BaseOf(start_);
  std::string profile = DirOf(start_) + base.substr(0, base.find('.')) + ".pro";
  std::vector<std::string> lines;
  if (!ReadLines(profile, &lines)) return;
  used_.insert(profile);
  for (const std::string &line : lines) {
    bool isLookup = StartsWithNoCase(line, ";lookUpfile()");
    bool isPasswords = StartsWithNoCase(line, ";pwfile()");
    if (!isLookup && !isPasswords) continue;
    // 13 and 9 are the lengths of ";lookUpfile()" and ";pwfile()".
    std::string name = SkipBlanks(line.substr(isLookup ? 13 : 9));
    std::string path = DirOf(start_) + Separators(name);
    std::vector<std::string> entries;
    if (!ReadLines(path, &entries)) {
      Problem(BaseOf(profile) + ": file not found: " + name);
      continue;
    }
    used_.insert(path);
    if (!isLookup) continue;
    // A second readable lookup file replaces the entries of the first, while the names already put
    // into named_ stay there.
    lookup_.clear();
    for (const std::string &entry : entries) {
      if (!StartsWithNoCase(entry, ";file(")) continue;
      // 6 is the length of ";file(". The entry ";file(Setup) MAIN.TXT" maps "setup" to "MAIN.TXT",
      // and the first entry for a name is kept.
      size_t close = entry.find(')', 6);
      if (close == std::string::npos) continue;
      std::string node = Lower(entry.substr(6, close - 6));
      if (!lookup_.count(node)) lookup_[node] = SkipBlanks(entry.substr(close + 1));
      named_.insert(node);
    }
  }
}

// Runs qvxref on `start`: the files it read and every (link, node, file) of its output.
bool Checker::RunXref(const std::string &start, const std::string &tag,
                      std::vector<std::string> *files,
                      std::vector<std::array<std::string, 3>> *links) {
  // The tag makes the output file's name, so runs with different tags don't overwrite each other's
  // cross-reference.
  std::string out = tools_.scratch + "/" + tag + ".xrf";
  std::string console;
  int rc = RunProgram({tools_.qvxref, start, out, "/p=" + pathFile_}, &console);
  if (rc != 0) {
    Problem("qvxref ended with " + std::to_string(rc) + " on " + start);
    return false;
  }
  std::istringstream in(console);
  const std::string announce = "Processing File: ";
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find(announce);
    if (at == std::string::npos) continue;
    std::string path = line.substr(at + announce.size());
    while (!path.empty() && (path.back() == '\r' || path.back() == ' ')) path.pop_back();
    files->push_back(Separators(path));
  }
  std::vector<std::string> lines;
  if (!ReadLines(out, &lines)) {
    Problem("qvxref wrote no cross-reference for " + start);
    return false;
  }
  std::string link;
  for (const std::string &line : lines) {
    // A line that doesn't begin with three blanks names a link, and the indented lines below it
    // belong to that link until the next such line.
    if (line.compare(0, 3, "   ") != 0) {
      link = line;
      continue;
    }
    // Searching from the right allows "  [" inside a node name. In "   Setup  [MAIN.TXT]" the mark
    // is at 8, so the node is the 5 characters from 3 and the file the 20 - 8 - 4 = 8 characters
    // from 11.
    size_t open = line.rfind("  [");
    if (open == std::string::npos || line.back() != ']') {
      Problem("qvxref line not understood: " + line);
      continue;
    }
    links->push_back({link, line.substr(3, open - 3), line.substr(open + 3, line.size() - open - 4)});
  }
  return true;
}

// An entry in the lookup file isn't enough: the file it names must be found and must hold the
// node. Names that pass go into lookupOk_, from which CheckTree later accepts them.
bool Checker::ResolvesByLookup(const std::string &link, const std::string &fromDir) {
  auto entry = lookup_.find(Lower(link));
  if (entry == lookup_.end()) return false;
  const SourceFile *file = Load(Locate(Separators(entry->second), fromDir));
  if (!file || !file->Find(link)) return false;
  lookupOk_.insert(Lower(link));
  return true;
}

// Every link must name a node of its own file, or one that the lookup file places.
void Checker::CheckLinks(const std::vector<std::array<std::string, 3>> &links,
                         const std::vector<std::string> &files, const std::string &onlyFile) {
  for (const auto &[link, node, fileName] : links) {
    // A non-empty onlyFile limits the check to links made in that file; an empty one lets all
    // links through.
    if (!onlyFile.empty() && Lower(fileName) != Lower(onlyFile)) continue;
    named_.insert(Lower(link));
    const SourceFile *from = nullptr;
    for (const std::string &path : files)
      if (Lower(BaseOf(path)) == Lower(fileName)) from = Load(path);
    if (!from) {
      Problem(fileName + ": file of node '" + node + "' not read back");
      continue;
    }
    // The link's own file is tried first, so lookupOk_ receives only names that had to be resolved
    // through the lookup file.
    if (from->Find(link) || ResolvesByLookup(link, DirOf(from->path))) continue;
    Problem(fileName + " node '" + node + "': link '" + link + "' leads to no node");
  }
}

// File tags, tables of contents, indexes and shown files must be found, with their nodes.
void Checker::CheckTargets(const SourceFile &file) {
  for (const Node &node : file.nodes) {
    if (!node.ended) Problem(Where(file, node) + ": no end line");
    if (node.name.find_first_of("()") != std::string::npos)
      Problem(Where(file, node) + ": parentheses in a node name");
    for (const std::string &param : node.targets) {
      Target t = SplitTarget(param, DirOf(file.path), node.name);
      // The name is recorded before the target is resolved, so a target that can't be found is
      // reported here but its node isn't also reported as unreachable.
      named_.insert(Lower(t.node));
      // Loading has a lasting effect: a target file outside the walked ones enters files_, where
      // Run picks it up as an extra.
      const SourceFile *target = Load(Locate(t.file, t.dir));
      if (!target) {
        Problem(Where(file, node) + ": file not found: " + t.file);
      } else if (!target->Find(t.node)) {
        Problem(Where(file, node) + ": no node '" + t.node + "' in " + t.file);
      }
    }
    for (const std::string &param : node.shows) {
      // The empty directory means that a shown file named without one is looked for along the
      // search path only, not beside the document. It need only exist; its content is never
      // scanned, so it is added to used_ directly.
      Target t = SplitTarget(param, std::string(), node.name);
      std::string shown = Locate(t.file, t.dir);
      if (shown.empty())
        Problem(Where(file, node) + ": shown file not found: " + t.file);
      else
        used_.insert(shown);
    }
    for (const std::string &name : node.returns) named_.insert(Lower(name));
  }
}

// Every node of the walked files, but the first one, is named by something that leads to it.
void Checker::CheckReachable() {
  // The flag spans all walked files, so just the very first node is exempt. This step relies on
  // named_ being complete and must come after the link and target checks.
  bool first = true;
  for (const std::string &path : walked_) {
    const SourceFile *file = Load(path);
    if (!file) continue;
    for (const Node &node : file->nodes) {
      if (first) {
        first = false;
        continue;
      }
      if (!named_.count(Lower(node.name)))
        Problem(Where(*file, node) + ": nothing leads to this node");
    }
  }
}

// qvtree walks what a reader reaches from the first node: every node it names must exist.
void Checker::CheckTree() {
  std::string dir = tools_.scratch + "/tree";
  std::error_code ec;
  fs::create_directories(dir, ec);
  // qvtree reads its search path file from its own directory: run it through a link there.
  std::string program = dir + "/qvtree";
  // create_symlink fails when the name exists, so a link left by an earlier run is removed first.
  // Errors here go unreported by themselves; if the program can't run, the missing tree is
  // reported below.
  fs::remove(program, ec);
  fs::create_symlink(tools_.qvtree, program, ec);
  fs::copy_file(pathFile_, dir + "/QVPATH.PTH", fs::copy_options::overwrite_existing, ec);
  std::string out = dir + "/" + BaseOf(start_) + ".tre";
  int rc = RunProgram({program, start_, out}, nullptr);
  std::vector<std::string> lines;
  if (rc != 0 || !ReadLines(out, &lines) || lines.empty()) {
    Problem("qvtree wrote no tree for " + start_ + " (exit " + std::to_string(rc) + ")");
    return;
  }
  // Titles come from every file loaded so far, which is why the tree is checked after the links
  // and targets.
  std::set<std::string> titles;
  for (const auto &[path, file] : files_)
    for (const Node &node : file.nodes) titles.insert(node.title);
  for (const std::string &line : lines) {
    size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    // A line is two blanks per level, then a blank or '*', the level, two blanks and the name. "
    // 1  Setup" has its digit at 3, so the indent is 2 for level 1; "  *1  Setup" has the star at
    // 2 and gives the same indent.
    bool again = line[at] == '*';
    size_t indent = again ? at : at - 1;
    size_t digits = again ? at + 1 : at;
    size_t past = line.find("  ", digits);
    // A digit in column 0 leaves no room for the marker, and at - 1 has wrapped around; treating
    // the line as not understood keeps that value from being used.
    if (at == 0 && !again) past = std::string::npos;
    if (past == std::string::npos) {
      Problem("qvtree line not understood: " + line);
      continue;
    }
    unsigned long level = std::strtoul(line.substr(digits, past - digits).c_str(), nullptr, 10);
    std::string name = line.substr(past + 2);
    if (indent != 2 * level) Problem("qvtree line indented wrongly: " + line);
    // Starred lines skip the name check. Titles are compared with exact letter case, names
    // resolved by lookup without it.
    if (!again && !titles.count(name) && !lookupOk_.count(Lower(name)))
      Problem("qvtree reached '" + name + "', which is no node's title");
  }
}

// The search path and profile come first because every later lookup uses them. If the main qvxref
// run fails, the report is returned early, with only the profile's files listed as used.
Report Checker::Run() {
  std::error_code ec;
  fs::create_directories(tools_.scratch, ec);
  ReadSearchPath();
  ReadProfile();

  std::vector<std::array<std::string, 3>> links;
  if (!RunXref(start_, "main", &walked_, &links)) return {problems_, used_};
  if (walked_.empty() || Lower(BaseOf(walked_.front())) != Lower(BaseOf(start_))) {
    Problem("qvxref did not read " + start_);
    return {problems_, used_};
  }
  for (const std::string &path : walked_)
    if (!Load(path)) Problem("file announced by qvxref not readable: " + path);
  CheckLinks(links, walked_, std::string());

  std::set<std::string> walkedNames;
  for (const std::string &path : walked_) walkedNames.insert(Lower(BaseOf(path)));
  std::vector<std::string> walked = walked_;
  for (const std::string &path : walked)
    if (const SourceFile *file = Load(path)) CheckTargets(*file);

  // Files reached only through ;toc() and ;indxf() (an index, say) are checked on their own.
  std::vector<std::string> extras;
  // The list is taken before the loop because CheckTargets may add to files_; a file first loaded
  // during the loop is not run through qvxref itself.
  for (const auto &[path, file] : files_)
    if (!walkedNames.count(Lower(BaseOf(path)))) extras.push_back(path);
  for (const std::string &path : extras) {
    std::vector<std::string> files;
    std::vector<std::array<std::string, 3>> more;
    if (!RunXref(path, "extra-" + BaseOf(path), &files, &more)) continue;
    // qvxref may go on from an extra file into others, so only links made in the extra file itself
    // are checked.
    CheckLinks(more, files, BaseOf(path));
    if (const SourceFile *file = Load(path)) CheckTargets(*file);
  }
  CheckReachable();
  CheckTree();
  for (const auto &[path, file] : files_) used_.insert(path);
  return {problems_, used_};
}

}  // namespace

// CR, LF and the pair CR LF each end one line: "a\r\n\nb" gives "a", "" and "b". A last line
// without a line end is kept, and a line end at the very end adds no empty line. When the file
// can't be opened, the vector is left as it was.
bool ReadLines(const std::string &path, std::vector<std::string> *lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lines->clear();
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines->push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines->push_back(line);
  return true;
}

Report CheckDocument(const Tools &tools, const std::string &startFile, const std::string &pathFile) {
  try {
    return Checker(tools, startFile, pathFile).Run();
  } catch (const std::exception &e) {
    // An exception becomes the report's only problem, and whatever the checker had gathered until
    // then is lost with it.
    return {{std::string("checker failed: ") + e.what()}, {}};
  }
}

}  // namespace doccheck
