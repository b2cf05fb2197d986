// infofixture.h - small Info manuals written by tests, and converted files read back by node.
#pragma once

#include <lzma.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace infotest {

// One Info node: separator, header line, a blank line and the body.
inline std::string InfoNode(const std::string &Manual, const std::string &Name,
                            const std::string &Links, const std::string &Body) {
  return "\x1f\nFile: " + Manual + ".info,  Node: " + Name + (Links.empty() ? "" : ",  " + Links) +
         "\n\n" + Body;
}

inline std::string Preamble(const std::string &Manual) {
  return "This is " + Manual + ".info, produced by hand for a test.\n\n";
}

// A tag table listing Names as nodes (offsets are not used for nodes) and Anchors with the
// offsets given.
inline std::string TagTable(const std::vector<std::string> &Names,
                            const std::vector<std::pair<std::string, int>> &Anchors = {},
                            bool Indirect = false) {
  std::string t = "\x1f\nTag Table:\n";
  if (Indirect) t += "(Indirect)\n";
  int offset = 100;
  for (const std::string &name : Names) t += "Node: " + name + "\x7f" + std::to_string(offset += 100) + "\n";
  for (const auto &[name, at] : Anchors) t += "Ref: " + name + "\x7f" + std::to_string(at) + "\n";
  return t + "\x1f\nEnd Tag Table\n";
}

inline std::string Gzip(const std::string &Text) {
  uLongf size = compressBound(static_cast<uLong>(Text.size())) + 32;
  std::string out(size, '\0');
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Text.data()));
  zs.avail_in = static_cast<uInt>(Text.size());
  zs.next_out = reinterpret_cast<Bytef *>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

inline std::string Xz(const std::string &Text) {
  std::string out(lzma_stream_buffer_bound(Text.size()), '\0');
  size_t used = 0;
  lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr,
                          reinterpret_cast<const uint8_t *>(Text.data()), Text.size(),
                          reinterpret_cast<uint8_t *>(out.data()), &used, out.size());
  out.resize(used);
  return out;
}

// A converted file taken apart: node name -> its lines (tag lines included), CR LF removed.
inline std::map<std::string, std::vector<std::string>> NodesOf(const std::string &Text) {
  std::map<std::string, std::vector<std::string>> nodes;
  std::string current;
  bool inside = false;
  std::size_t at = 0;
  while (at < Text.size()) {
    std::size_t end = Text.find("\r\n", at);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(at, end - at);
    at = end + 2;
    if (!inside && line.rfind(";start(", 0) == 0) {
      current = line.substr(7, line.size() - 8);
      nodes[current];
      inside = true;
    } else if (inside && line == ";end(" + current + ")") {
      inside = false;
    } else if (inside) {
      nodes[current].push_back(line);
    }
  }
  return nodes;
}

// A source line as the viewer shows it: link markers and hidden parts of links gone.
inline std::string Shown(const std::string &Line) {
  std::string out;
  bool inLink = false, hidden = false;
  for (std::size_t i = 0; i < Line.size(); ++i) {
    if (Line[i] == '~') {
      inLink = !inLink;
      hidden = false;
    } else if (inLink && Line.compare(i, 2, ";;") == 0) {
      hidden = true;
    } else if (!hidden) {
      out += Line[i];
    }
  }
  return out;
}

inline bool HasShownLine(const std::vector<std::string> &Lines, const std::string &Line) {
  for (const std::string &l : Lines)
    if (Shown(l) == Line) return true;
  return false;
}

inline bool HasLine(const std::vector<std::string> &Lines, const std::string &Line) {
  for (const std::string &l : Lines)
    if (l == Line) return true;
  return false;
}

}  // namespace infotest
