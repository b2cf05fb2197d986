// toolshared.h - the common steps of a console run: the starting file and its first node, node
// names of start lines, the output file, and the command-line option for the search path file.
//
// qvindex, qvxref and qvtree each write one output file. It is written through a buffered
// OUTPUTFILE that remembers the first failure, so that a program can tell the user, on standard
// error, that its result was not written, and end with exit code 1 instead of 0. The output is
// written to a new file beside the old one and renamed over it only when all of it was
// written, so a run that fails or is killed leaves the old output whole (one ended by SIGINT,
// SIGTERM, SIGHUP or SIGPIPE also removes its new file); an output that is one of the files the
// program reads (NoteInputFile) is refused.
#pragma once

#include <cstddef>
#include <string>

#include "common/outbuffer.h"
#include "common/qvpath.h"
#include "platform/os/chartext.h"
#include "platform/os/osreplace.h"
#include "platform/os/ostypes.h"

// Finds the starting file named by pCmdLine (a file name or a path ending in one), in its
// directory (the current one for a bare name) or along the search path, and its first node.
// Fills pDir (where it was found, ending in '/') and pFile, each a buffer of QvPathBufferSize
// bytes, and Node with the node's whole name. Returns 0 when all three were found, 1 otherwise
// (nothing is shown); *ppReason (may be null) is then why, in a reader's words (null on success).
// A folder, a device, a pipe or an empty file is no starting file.
USHORT GetFirstNode(PCSZ pCmdLine, PSZ pDir, PSZ pFile, std::string &Node,
                    PCSZ *ppReason = nullptr);

// Tells the user on standard error that pProgram cannot start from pCmdLine, and pReason why.
void ReportStartingFile(PCSZ pProgram, PCSZ pCmdLine, PCSZ pReason);

// GetFirstNode for a run of pProgram: FALSE, after ReportStartingFile, when it finds nothing.
BOOL FindStartingNode(PCSZ pProgram, PCSZ pCmdLine, PSZ pDir, PSZ pFile, std::string &Node);

// Puts into Target (MaxLen + 1 bytes) the node name of pLine, a line that begins with
// ";start(": the text up to the parenthesis matching the opening one, inner parentheses
// included; the last character copied (normally that parenthesis) is dropped. Longer names are
// cut to MaxLen bytes, never inside a UTF-8 character.
void ParseTagName(PCSZ pLine, PSZ Target, std::size_t MaxLen);

// Creates (or empties) the file pFile for writing, as OpenOutputFile does. Returns the
// platform's code: 0 and the handle in *phFile on success.
APIRET OpenOutPut(PCSZ pFile, HFILE *phFile);

// A program's output file, written through a buffer of its own (OUTPUTBUFFER, which also
// gives OutPutStr).
struct OUTPUTFILE : OUTPUTBUFFER {
  PSZ pName;         // its name as given (owned)
  PSZ pTarget;       // the file the output replaces at the end, null when written in place (owned)
  PSZ pTemp;         // the new file written until then, null when written in place (owned)
};

// Opens pFile for output: a new file beside it when pFile is (or will be) a regular file,
// pFile itself when it is a device, a pipe or a port. Returns a new OUTPUTFILE; null when it
// cannot be created or is a file the program has read, after telling the user why on standard
// error (pProgram names the program in the message).
OUTPUTFILE *CreateOutPutFile(PCSZ pProgram, PCSZ pFile);

// Appends Len bytes of pText to the output (the whole text when Len is 0). Failures are kept
// for CloseOutPutFile; a null output is accepted.
void WriteOutPut(OUTPUTFILE *pOut, PCSZ pText, std::size_t Len = 0);

// Writes what is left, closes and frees the output; a new file is renamed over the old output,
// unless the old output is a file the program has read since (then, as after any failure, the
// new file is removed and the old output stays as it was). Returns 0 when every byte was
// written and put in place; otherwise tells the user on standard error and returns 1, the
// program's exit code.
int CloseOutPutFile(PCSZ pProgram, OUTPUTFILE *pOut);

// Notes that the program reads the file pPath (nothing when it does not exist), so that its
// output is never written over it.
void NoteInputFile(PCSZ pPath);
// The same for a file whose identity is known already (its open saw it).
void NoteInputFile(PCSZ pPath, const QVFILEID &Id);

// Sets the search path file from the last "/p=" option among argv[FirstOption..argc-1] (the
// three characters compared without regard to case). Returns TRUE when one was given.
BOOL TakePathFileOption(int argc, char **argv, int FirstOption);

// The byte c with an ASCII capital folded to its small letter; any other byte unchanged
// (AppendFolded, of platform/os/chartext.h, folds a whole name).
inline char FoldedAscii(char c) { return static_cast<char>(QvFoldAscii(static_cast<unsigned char>(c))); }

// TRUE when pText begins with the Len bytes of pPrefix (which holds no NUL among them), ASCII
// letters compared without regard to case. A shorter pText does not match; it is read no
// further than its NUL.
inline bool BeginsNoCase(PCSZ pText, PCSZ pPrefix, std::size_t Len) {
  for (std::size_t i = 0; i < Len; ++i)
    if (FoldedAscii(pText[i]) != FoldedAscii(pPrefix[i])) return false;
  return true;
}

// Appends the Len bytes of pText to Out as the terminal is to show them: every control
// character (C0, DEL, and C1 written in UTF-8) becomes '?', as ls shows names, so that a
// document cannot move, clear or retitle the terminal; with bLineEnds a '\n' stays a line end.
// Files are written as they are; only what goes to the terminal passes here.
void AppendShown(std::string &Out, PCSZ pText, std::size_t Len, BOOL bLineEnds);
// pText (may be null) as a message on the terminal shows it, line ends included as '?'.
std::string Shown(PCSZ pText);

// Console output gathered in one buffer and handed to standard output in large blocks, shown as
// AppendShown says. Whoever writes through it calls ConsoleFlush before anything else goes to
// standard output.
void ConsoleWrite(PCSZ pText, std::size_t Len);
// Hands what ConsoleWrite gathered to standard output (it stays in stdio's buffer).
void ConsoleFlush();

// A new malloc'd copy of the first Len bytes of pText; null when memory runs out.
PSZ CopyText(PCSZ pText, std::size_t Len);
