// nodereader.h - reading one node of a source file for the tree walks: its tags, its text
// lines and the names of its links.
//
// A node runs from the line after its start line to its end tag (";end(" name ")", qualified
// form only). Lines that begin with ';' are tag lines and never text. The first file tag
// (";file()" or ";file(" name ")") sends the walk elsewhere; the first title tag gives the
// title; a leaf-node tag marks a leaf. Tags qualified with another node's name are comments.
// Print All and qvtree read nodes through this one reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/filebuff.h"
#include "common/linktarg.h"
#include "platform/os/ostypes.h"

// Pieces of one block of text: offset and length of each.
using TextSpans = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A block of bytes that grows without clearing what it adds, so that a line can be read
// straight into it.
class TextBlock {
 public:
  char *Data() { return Bytes_.get(); }
  const char *Data() const { return Bytes_.get(); }
  std::size_t Size() const { return Size_; }
  void Clear() { Size_ = 0; }
  // Room for n more bytes after the data; they count once Grow takes them.
  char *Room(std::size_t n);
  void Grow(std::size_t n) { Size_ += n; }

 private:
  std::unique_ptr<char[]> Bytes_;
  std::size_t Size_ = 0, Capacity_ = 0;
};

// What one node's lines held. Kept from node to node, so its blocks are allocated once.
struct NodeParts {
  bool bEnd = false;             // its end tag was seen
  bool bLeafNode = false;        // a leaf-node tag was seen
  bool bTitle = false;           // a title tag was seen
  NEWFILE *pRedirect = nullptr;  // the target of its file tag; owned
  std::string Title;             // the title tag's text, when bTitle
  TextBlock Text;                // its text lines in their shown form, each followed by a NUL
  TextSpans Lines;               // where each line lies in Text, in source order
  std::size_t TextLines = 0;     // text lines read, kept or not
  std::string LinkNames;         // names of the links found in its lines
  TextSpans Links;               // where each name lies in LinkNames, in text order
  std::string TagLine;           // scratch: the tag line being examined

  NodeParts() = default;
  NodeParts(const NodeParts &) = delete;
  NodeParts &operator=(const NodeParts &) = delete;
  ~NodeParts() { Release(); }
  void Release();  // frees the redirect
};

// What ReadNode keeps of a node's text lines.
enum class NodeText {
  Shown,      // the lines in their shown form, in Parts.Text and Parts.Lines
  LinksOnly,  // no line is kept
};

// Reads node LinkStr from pFBI (positioned just after its start line) up to its end tag or the
// end of the file into Parts; pDirName is the directory of its file, for the file tag's target.
// The names of the links of its lines are collected, in text order, into Parts.LinkNames and
// Parts.Links as the lines are read; empty lines hold no markup. Throws std::bad_alloc when
// memory runs out.
void ReadNode(PFILEBUFFERINFO pFBI, PCSZ LinkStr, PCSZ pDirName, NodeParts &Parts,
              NodeText Keep = NodeText::Shown);

// TRUE for a node the walk shows: it ended, has no file tag, and holds text lines.
bool IsShownNode(const NodeParts &Parts);

// The node's title: its title tag's text, else its name LinkStr up to the first ";;". It lies
// in Parts or in LinkStr, and lasts as long as they do.
std::string_view NodeTitle(const NodeParts &Parts, PCSZ LinkStr);
