// inforead.cpp - reading an Info file: plain text, or gzip through zlib, or xz through liblzma.
#include "infoconv/inforead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <lzma.h>
#include <zlib.h>

namespace {

// Loads a file's bytes, decodes them when they are compressed, and judges whether the resulting
// text is Info. ReadLimited drives the reading: it gets the raw bytes from ReadRaw, picks a
// decoder by the leading bytes and fills Text up to a limit. ReadInfoBytes calls it with no limit,
// while FileLooksLikeInfo asks for a short beginning and hands that to LooksLikeInfo. Nothing is
// kept between calls; text and failure reasons travel back through the reference arguments.
constexpr std::size_t NoLimit = static_cast<std::size_t>(-1);
constexpr std::size_t ProbeBytes = 16384;   // decoded bytes that tell an Info file

// The raw bytes of the file, at most Limit of them.
bool ReadRaw(const char *pPath, std::string &Raw, std::size_t Limit, std::string &Note) {
  int fd = open(pPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Note = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0)
    Raw.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), Limit));
  char buf[65536];
  bool ok = true;
  // The limit is tested between reads, so Raw can end up to 65535 bytes past it; ReadLimited trims
  // plain text afterwards.
  while (Raw.size() < Limit) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A signal can interrupt read before any data arrives; that is no file error, so the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Note = std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    Raw.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return ok;
}

bool IsGzip(const std::string &Raw) {
  return Raw.size() >= 2 && static_cast<unsigned char>(Raw[0]) == 0x1f &&
         static_cast<unsigned char>(Raw[1]) == 0x8b;
}

bool IsXz(const std::string &Raw) {
  static const unsigned char Magic[] = {0xfd, '7', 'z', 'X', 'Z', 0};
  return Raw.size() >= sizeof Magic && std::memcmp(Raw.data(), Magic, sizeof Magic) == 0;
}

bool IsBzip2(const std::string &Raw) { return Raw.compare(0, 3, "BZh") == 0; }

// Inflates every gzip member of Raw into Text, stopping once Limit bytes are out.
InfoReadResult Gunzip(const std::string &Raw, std::string &Text, std::size_t Limit,
                      std::string &Note) {
  z_stream zs{};
  // 15 is the largest window zlib knows, and adding 16 makes it accept a gzip wrapper only.
  if (inflateInit2(&zs, 15 + 16) != Z_OK) {
    Note = "cannot start the gzip decoder";
    return InfoReadResult::Failed;
  }
  // The last four bytes of a gzip member give its size: room for the whole text at once.
  if (Raw.size() >= 18 && Limit == NoLimit) {
    const auto *pEnd = reinterpret_cast<const unsigned char *>(Raw.data() + Raw.size() - 4);
    // The size is stored low byte first: 00 10 00 00 gives 4096.
    std::size_t size = pEnd[0] | pEnd[1] << 8 | pEnd[2] << 16 | static_cast<std::size_t>(pEnd[3]) << 24;
    // This is only a reservation, so a wrong size costs no data. The bound of 64 times the input
    // keeps damaged trailing bytes from requesting up to 4 GiB.
    if (size < 64 * Raw.size()) Text.reserve(size);
  }
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Raw.data()));
  zs.avail_in = static_cast<uInt>(Raw.size());
  char out[65536];
  int rc = Z_OK;
  while (Text.size() < Limit) {
    zs.next_out = reinterpret_cast<Bytef *>(out);
    zs.avail_out = sizeof out;
    rc = inflate(&zs, Z_NO_FLUSH);
    Text.append(out, sizeof out - zs.avail_out);
    if (rc == Z_STREAM_END) {
      if (zs.avail_in == 0) break;
      // The reset leaves next_in and avail_in alone, so the next pass starts right at the
      // following member.
      inflateReset(&zs);   // another member follows
      continue;
    }
    if (rc != Z_OK) break;
    // Spare output room shows that inflate has nothing left to deliver. With a full buffer, more
    // may be pending, so the loop goes round again.
    if (zs.avail_in == 0 && zs.avail_out != 0) {
      rc = Z_BUF_ERROR;   // input ended inside the stream
      break;
    }
  }
  inflateEnd(&zs);
  // Reaching Limit counts as complete whatever rc says, since the caller wanted no more. Text may
  // exceed Limit by part of one output buffer.
  if (rc == Z_STREAM_END || Text.size() >= Limit) return InfoReadResult::Complete;
  Note = rc == Z_BUF_ERROR ? "truncated gzip data" : "damaged gzip data";
  return Text.empty() ? InfoReadResult::Failed : InfoReadResult::Partial;
}

// Decodes the xz stream(s) of Raw into Text, stopping once Limit bytes are out.
InfoReadResult Unxz(const std::string &Raw, std::string &Text, std::size_t Limit,
                    std::string &Note) {
  lzma_stream xs = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&xs, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) {
    Note = "cannot start the xz decoder";
    return InfoReadResult::Failed;
  }
  xs.next_in = reinterpret_cast<const uint8_t *>(Raw.data());
  xs.avail_in = Raw.size();
  char out[65536];
  lzma_ret rc = LZMA_OK;
  while (Text.size() < Limit) {
    xs.next_out = reinterpret_cast<uint8_t *>(out);
    xs.avail_out = sizeof out;
    // With LZMA_CONCATENATED the decoder reports the stream end only after LZMA_FINISH, because
    // until then another stream could follow.
    rc = lzma_code(&xs, xs.avail_in == 0 ? LZMA_FINISH : LZMA_RUN);
    Text.append(out, sizeof out - xs.avail_out);
    if (rc != LZMA_OK) break;
  }
  lzma_end(&xs);
  if (rc == LZMA_STREAM_END || Text.size() >= Limit) return InfoReadResult::Complete;
  Note = rc == LZMA_BUF_ERROR ? "truncated xz data" : "damaged xz data";
  return Text.empty() ? InfoReadResult::Failed : InfoReadResult::Partial;
}

InfoReadResult ReadLimited(const char *pPath, std::string &Text, std::size_t Limit,
                           std::string &Note) {
  Text.clear();
  Note.clear();
  std::string Raw;
  // A compressed file is read whole; a plain one only as far as asked.
  if (!ReadRaw(pPath, Raw, Limit == NoLimit ? NoLimit : 2 * 1024 * 1024, Note))
    return InfoReadResult::Failed;
  // Under a finite Limit, Raw stops at around 2 MiB, so a decoder may see a long file cut short;
  // it then either reaches Limit first or returns what it got as Partial.
  if (IsGzip(Raw)) return Gunzip(Raw, Text, Limit, Note);
  if (IsXz(Raw)) return Unxz(Raw, Text, Limit, Note);
  if (IsBzip2(Raw)) {
    Note = "bzip2 files are not read";
    return InfoReadResult::Failed;
  }
  if (Raw.size() > Limit) Raw.resize(Limit);
  Text.swap(Raw);
  return InfoReadResult::Complete;
}

// at may equal Text.size(), which matches nothing, but must not exceed it, or compare throws.
bool HeaderFollows(const std::string &Text, std::size_t at) {
  static const char *const Heads[] = {"File:", "Indirect:", "Tag Table:", "Node:"};
  for (const char *pHead : Heads)
    if (Text.compare(at, std::strlen(pHead), pHead) == 0) return true;
  return false;
}

}  // namespace

InfoReadResult ReadInfoBytes(const char *pPath, std::string &Text, std::string &Note) {
  return ReadLimited(pPath, Text, NoLimit, Note);
}

bool LooksLikeInfo(const std::string &Text) {
  std::size_t end = Text.size() < ProbeBytes ? Text.size() : ProbeBytes;
  // Only the separator must begin before end; its header may lie beyond.
  for (std::size_t at = Text.find('\x1f'); at != std::string::npos && at < end;
       at = Text.find('\x1f', at + 1)) {
    std::size_t next = at + 1;
    if (next < Text.size() && Text[next] == '\r') ++next;
    if (next < Text.size() && Text[next] == '\n') ++next;
    while (next < Text.size() && Text[next] == '\f') ++next;   // a form feed may follow
    // After the bytes 1f 0a 0c 0a at offset 10, next has moved from 11 to 14, where the header
    // must start.
    if (next < Text.size() && Text[next] == '\n') ++next;
    if (HeaderFollows(Text, next)) return true;
  }
  return false;
}

bool FileLooksLikeInfo(const char *pPath) {
  std::string Text, Note;
  // Partial is good enough here, as the decoded beginning is all the test needs.
  if (ReadLimited(pPath, Text, ProbeBytes, Note) == InfoReadResult::Failed) return false;
  return LooksLikeInfo(Text);
}
