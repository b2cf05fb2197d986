// inforead.h - the bytes of one Info file, whatever its compression.
//
//   ReadInfoBytes    the whole file, plain, gzip or xz (told by its first bytes), as one string
//   LooksLikeInfo    TRUE when a file's text is Info: a node separator and a node header early on
//
// A truncated or damaged compressed file gives what could be decoded and a note saying why the
// rest is missing, so that a conversion can go on with the nodes it has.
#pragma once

#include <string>

enum class InfoReadResult {
  Complete,   // the whole file was read
  Partial,    // some bytes were read, the rest is damaged or truncated (see the note)
  Failed,     // the file cannot be opened or read at all (see the note)
};

// Reads pPath into Text, decompressing gzip or xz. Note receives the reason when the result is
// not Complete ("truncated gzip data", "No such file or directory").
InfoReadResult ReadInfoBytes(const char *pPath, std::string &Text, std::string &Note);

// TRUE when Text, the decoded start of a file, holds an Info node separator followed by a node
// header, an indirect table or a tag table.
bool LooksLikeInfo(const std::string &Text);

// TRUE when the file at pPath reads as an Info file (only its first part is decoded).
bool FileLooksLikeInfo(const char *pPath);
