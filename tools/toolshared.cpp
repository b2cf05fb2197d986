// toolshared.cpp - the starting file, start-line names, the output file and the "/p=" option of
// the console programs.
#include "tools/toolshared.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/startfile.h"
#include "common/startreason.h"
#include "linkwalk/markup.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "platform/os/osreplace.h"

namespace {

constexpr char StartPrefix[] = ";start(";              // a start line, without its ')'
constexpr std::size_t StartPrefixLen = sizeof(StartPrefix) - 1;
constexpr std::size_t ConsoleBlockSize = 64 * 1024;    // console bytes gathered before one write

std::string ConsolePending;   // console output not yet handed to stdout

// Every file the program has read, by identity: its output may be none of them.
std::map<std::pair<unsigned long long, unsigned long long>, std::string> InputFiles;

// The input file that Id is, null when it is none.
PCSZ InputFileOf(const QVFILEID &Id) {
  auto found = InputFiles.find({Id.Device, Id.Inode});
  return found == InputFiles.end() ? nullptr : found->second.c_str();
}

// TRUE, after telling the user, when the output pFile (as given) is the file pExisting names,
// which is one the program reads.
BOOL RefuseInputAsOutput(PCSZ pProgram, PCSZ pFile, PCSZ pExisting) {
  QVFILEID id{};
  PCSZ pInput = QvQueryFileId(pExisting, &id) ? InputFileOf(id) : nullptr;
  if (pInput == nullptr) return FALSE;
  std::fprintf(stderr, "%s: cannot write the output file %s: it is the input file %s\n", pProgram,
               Shown(pFile).c_str(), Shown(pInput).c_str());
  return TRUE;
}

// Copies Text into a caller buffer of QvPathBufferSize bytes; FALSE when it does not fit.
BOOL CopyToBuffer(PSZ pDest, const std::string &Text) {
  if (Text.size() > QvMaxPath) return FALSE;
  std::memcpy(pDest, Text.c_str(), Text.size() + 1);
  return TRUE;
}

// Where pCmdLine's file is and its first node; null when found, else the reason.
PCSZ FindFirstNode(PCSZ pCmdLine, std::string &Dir, std::string &File, std::string &Node) {
  std::string dir;
  SplitStartingFile(pCmdLine, dir, File);
  if (File.empty()) return StartFailureReason(pCmdLine, ReasonNoSuchFile);
  if (dir.size() > QvMaxPath || File.size() > QvMaxPath) return "the name is too long";
  char actual[QvPathBufferSize] = "";
  if (LocateFile(File.c_str(), dir.c_str(), actual) != 0)
    return StartFailureReason((dir + File).c_str(), ReasonNoSuchFile);
  Dir = actual;
  std::string path = Dir + File;
  if (path.size() > QvMaxPath) return "the name is too long";
  // A folder, a device or a pipe is never read: a device may never end.
  if (PCSZ pReason = StartFailureReason(path.c_str(), nullptr)) return pReason;
  NoteInputFile(path.c_str());
  return FirstNodeOf(path.c_str(), Node);
}

// TRUE when byte c is, or may begin, a control character as AppendShown sees it: C0 (but a
// kept '\n'), DEL, and 0xC2, the lead byte of C1 in UTF-8.
bool IsSuspectByte(unsigned char c, BOOL bLineEnds) {
  return (c < 0x20 && !(bLineEnds && c == '\n')) || c == 0x7F || c == 0xC2;
}

// Offset of the first suspect byte in [From, Len) of pText, or Len. Console text rarely holds
// one, so the scan tests 16 bytes at a time where it can.
std::size_t NextSuspectByte(PCSZ pText, std::size_t From, std::size_t Len, BOOL bLineEnds) {
  std::size_t i = From;
#if defined(__SSE2__)
  const __m128i lowest = _mm_set1_epi8(0x1F), del = _mm_set1_epi8(0x7F);
  const __m128i c1Lead = _mm_set1_epi8(static_cast<char>(0xC2));
  const __m128i kept = bLineEnds ? _mm_set1_epi8('\n') : _mm_set1_epi8(0x7F);
  const auto suspects = [&](std::size_t at) {   // bit k: byte at + k is suspect
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pText + at));
    const __m128i c0 = _mm_andnot_si128(_mm_cmpeq_epi8(block, kept),
                                        _mm_cmpeq_epi8(_mm_min_epu8(block, lowest), block));
    const __m128i hits = _mm_or_si128(
        c0, _mm_or_si128(_mm_cmpeq_epi8(block, del), _mm_cmpeq_epi8(block, c1Lead)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  };
  if (Len >= 16 && i < Len) {
    for (; Len - i >= 16; i += 16) {
      if (const unsigned mask = suspects(i)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    if (i == Len) return Len;
    // The bytes after the last whole block, tested in the text's last 16 bytes, those before
    // i masked: short console lines would otherwise go byte by byte.
    const std::size_t last = Len - 16;
    const unsigned mask = suspects(last) >> (i - last);
    return mask != 0 ? i + static_cast<std::size_t>(__builtin_ctz(mask)) : Len;
  }
#endif
  while (i < Len && !IsSuspectByte(static_cast<unsigned char>(pText[i]), bLineEnds)) ++i;
  return i;
}

// Why a call failed, for a message to the user.
std::string Reason(APIRET rc, int SysError) {
  if (SysError != 0) return std::strerror(SysError);
  switch (rc) {
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND: return "a directory of the path does not exist";
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_FILENAME_EXCED_RANGE: return "the name is too long";
    case ERROR_NOT_ENOUGH_MEMORY: return "out of memory";
    default: return "system error " + std::to_string(rc);
  }
}

}  // namespace

USHORT GetFirstNode(PCSZ pCmdLine, PSZ pDir, PSZ pFile, std::string &Node, PCSZ *ppReason) {
  std::string dir, file, node;
  PCSZ pReason = pCmdLine ? FindFirstNode(pCmdLine, dir, file, node) : ReasonNoSuchFile;
  if (ppReason != nullptr) *ppReason = pReason;
  if (pReason != nullptr) return 1;
  CopyToBuffer(pDir, dir);
  CopyToBuffer(pFile, file);
  Node = std::move(node);
  return 0;
}

void ReportStartingFile(PCSZ pProgram, PCSZ pCmdLine, PCSZ pReason) {
  std::fprintf(stderr, "%s: cannot start from %s: %s\n", pProgram, Shown(pCmdLine).c_str(),
               pReason ? pReason : ReasonNoSuchFile);
}

BOOL FindStartingNode(PCSZ pProgram, PCSZ pCmdLine, PSZ pDir, PSZ pFile, std::string &Node) {
  PCSZ pReason = nullptr;
  if (GetFirstNode(pCmdLine, pDir, pFile, Node, &pReason) == 0) return TRUE;
  ReportStartingFile(pProgram, pCmdLine, pReason);
  return FALSE;
}

void ParseTagName(PCSZ pLine, PSZ Target, std::size_t MaxLen) {
  std::size_t i = 0;
  while (i < StartPrefixLen && pLine[i] != '\0') ++i;
  const std::size_t from = i;
  int depth = 1;
  while (pLine[i] != '\0') {
    char c = pLine[i++];
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) break;
  }
  std::size_t len = i > from ? i - from - 1 : 0;   // the last character copied is dropped
  if (len > MaxLen) {   // cut where a UTF-8 character ends, judged over the whole name
    std::string name(pLine + from, len);
    len = CutLength(name.c_str(), MaxLen);
  }
  std::memcpy(Target, pLine + from, len);
  Target[len] = '\0';
}

APIRET OpenOutPut(PCSZ pFile, HFILE *phFile) {
  return OpenOutputFile(pFile, FALSE, OutputStart::Emptied, phFile);
}

OUTPUTFILE *CreateOutPutFile(PCSZ pProgram, PCSZ pFile) {
  if (RefuseInputAsOutput(pProgram, pFile, pFile)) return nullptr;
  // A regular file is written under a new name and renamed over the old one by
  // CloseOutPutFile; a device, a pipe or a port is written in place.
  PSZ pTarget = QvReplaceableFile(pFile);
  PSZ pTemp = nullptr;
  HFILE hFile = 0;
  errno = 0;
  APIRET rc = pTarget ? QvCreateFileBeside(pTarget, &hFile, &pTemp) : OpenOutPut(pFile, &hFile);
  if (rc != NO_ERROR) {
    std::fprintf(stderr, "%s: cannot create the output file %s: %s\n", pProgram,
                 Shown(pFile).c_str(), Reason(rc, errno).c_str());
    std::free(pTarget);
    return nullptr;
  }
  auto *pOut = static_cast<OUTPUTFILE *>(std::calloc(1, sizeof(OUTPUTFILE)));
  PSZ pName = CopyText(pFile, std::strlen(pFile));
  PSZ pBuffer = static_cast<PSZ>(std::malloc(OutBufferSize));
  if (pOut == nullptr || pName == nullptr || pBuffer == nullptr) {
    std::fprintf(stderr, "%s: cannot create the output file %s: out of memory\n", pProgram,
                 Shown(pFile).c_str());
    DosClose(hFile);
    if (pTemp) QvRemoveFile(pTemp);
    std::free(pOut);
    std::free(pName);
    std::free(pBuffer);
    std::free(pTarget);
    std::free(pTemp);
    return nullptr;
  }
  pOut->hFile = hFile;
  pOut->pName = pName;
  pOut->pBuffer = pBuffer;
  pOut->pTarget = pTarget;
  pOut->pTemp = pTemp;
  QvRemoveOnSignal(pTemp);   // an interrupted run leaves no half-written file behind
  return pOut;
}

void WriteOutPut(OUTPUTFILE *pOut, PCSZ pText, std::size_t Len) {
  if (pOut != nullptr) PutOutPut(pOut, pText, Len);
}

int CloseOutPutFile(PCSZ pProgram, OUTPUTFILE *pOut) {
  if (pOut == nullptr) return 1;
  FlushOutPut(pOut);
  errno = 0;
  APIRET rcClose = DosClose(pOut->hFile);
  if (pOut->Failure == NO_ERROR && rcClose != NO_ERROR) {
    pOut->Failure = rcClose;
    pOut->SysError = errno;
  }
  BOOL refused = FALSE;
  if (pOut->pTemp != nullptr && pOut->Failure == NO_ERROR) {
    // The walk has read more files since the output was created: none may be replaced.
    refused = RefuseInputAsOutput(pProgram, pOut->pName, pOut->pTarget);
    errno = 0;
    if (!refused) pOut->Failure = QvReplaceFile(pOut->pTemp, pOut->pTarget);
    if (pOut->Failure != NO_ERROR) pOut->SysError = errno;
  }
  if (pOut->pTemp != nullptr && (refused || pOut->Failure != NO_ERROR)) QvRemoveFile(pOut->pTemp);
  QvRemoveOnSignal(nullptr);
  int result = refused ? 1 : 0;
  if (pOut->Failure != NO_ERROR) {
    std::fprintf(stderr, "%s: cannot write the output file %s: %s\n", pProgram,
                 Shown(pOut->pName).c_str(), Reason(pOut->Failure, pOut->SysError).c_str());
    result = 1;
  }
  std::free(pOut->pName);
  std::free(pOut->pBuffer);
  std::free(pOut->pTarget);
  std::free(pOut->pTemp);
  std::free(pOut);
  return result;
}

void NoteInputFile(PCSZ pPath) {
  QVFILEID id{};
  if (pPath != nullptr && QvQueryFileId(pPath, &id)) NoteInputFile(pPath, id);
}

void NoteInputFile(PCSZ pPath, const QVFILEID &Id) {
  if (pPath != nullptr) InputFiles.emplace(std::make_pair(Id.Device, Id.Inode), pPath);
}

BOOL TakePathFileOption(int argc, char **argv, int FirstOption) {
  BOOL given = FALSE;
  for (int i = FirstOption; i < argc; ++i) {
    if (QvAsciiNCaseCmp(argv[i], "/p=", 3) == 0) {
      pQVPathFile = argv[i] + 3;
      given = TRUE;
    }
  }
  return given;
}

void AppendShown(std::string &Out, PCSZ pText, std::size_t Len, BOOL bLineEnds) {
  std::size_t run = 0;   // start of the bytes not yet appended, all shown as they are
  for (std::size_t i = NextSuspectByte(pText, 0, Len, bLineEnds); i < Len;
       i = NextSuspectByte(pText, i, Len, bLineEnds)) {
    const auto c = static_cast<unsigned char>(pText[i]);
    std::size_t width = 1;   // bytes of the control character at i
    if (c == 0xC2) {
      if (i + 1 >= Len || (static_cast<unsigned char>(pText[i + 1]) & 0xE0) != 0x80) {
        ++i;   // a letter of Latin-1 Supplement, shown as it is
        continue;
      }
      width = 2;   // U+0080..U+009F
    }
    Out.append(pText + run, i - run).append(1, '?');
    i += width;
    run = i;
  }
  Out.append(pText + run, Len - run);
}

std::string Shown(PCSZ pText) {
  std::string shown;
  if (pText != nullptr) AppendShown(shown, pText, std::strlen(pText), FALSE);
  return shown;
}

void ConsoleWrite(PCSZ pText, std::size_t Len) {
  AppendShown(ConsolePending, pText, Len, TRUE);
  if (ConsolePending.size() >= ConsoleBlockSize) ConsoleFlush();
}

void ConsoleFlush() {
  if (ConsolePending.empty()) return;
  std::fwrite(ConsolePending.data(), 1, ConsolePending.size(), stdout);
  ConsolePending.clear();
}

PSZ CopyText(PCSZ pText, std::size_t Len) {
  auto *pCopy = static_cast<PSZ>(std::malloc(Len + 1));
  if (pCopy == nullptr) return nullptr;
  std::memcpy(pCopy, pText, Len);
  pCopy[Len] = '\0';
  return pCopy;
}
