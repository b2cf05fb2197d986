// general.h - blank scanning and the tag functions shared by all four programs.
//
// A blank is the space character only; tabs are ordinary characters. A tag line is recognised
// in two forms: qualified, with the node's own full name between the keyword's parentheses
// (";title(Setup)"), or plain, with nothing between them (";title()"); both are compared
// without regard to ASCII letter case. A tag qualified with another node's name is a comment.
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"

// Pointer to the first character of pc that is not a space (may be the NUL); null for null.
char *pSkipBlankCharNStr(char *pc);
const char *pSkipBlankCharNStr(const char *pc);

// Number of leading spaces of pc (0 for null).
ULONG iSkipBlankCharNStr(PCSZ pc);

// Pointer to the first space, CR or NUL of pc; null for null.
char *pLocateBlankCharNStr(char *pc);
const char *pLocateBlankCharNStr(const char *pc);

// Offset of the first space, CR or NUL of pc (0 for null).
ULONG iLocateBlankCharNStr(PCSZ pc);

// A new malloc'd copy of the text at pEndOfTag (just past a tag's closing parenthesis) with its
// leading blanks removed; trailing blanks stay. Null when pEndOfTag is null or memory runs out.
PSZ TagParmOnly(PCSZ pEndOfTag);

// The viewer's per-node tag strings: a new array of ViewerTags::NUM_TAGS (19) new strings,
// entry k being ViewerTags::TagStrings[k] with FullNodeId between its parentheses. The caller
// frees them with FreeTags. Null when memory runs out (nothing is left allocated).
PSZ *CreateTags(PCSZ FullNodeId);

// The same for any keyword table of NumTags entries (the tools use BatchTags::TagStrings).
PSZ *CreateTagsFrom(const PCSZ *pTable, ULONG NumTags, PCSZ FullNodeId);

// The length of keyword pKeyword (";title()") with FullNodeId (null counts as "") between its
// parentheses, NUL not counted.
std::size_t QualifiedTagLength(PCSZ pKeyword, PCSZ FullNodeId);

// Writes that qualified tag and its NUL to pDest (QualifiedTagLength + 1 bytes): the one rule
// by which CreateTags makes a node's tags (QualifiedTagFoundFor matches that form in place).
void WriteQualifiedTag(PSZ pDest, PCSZ pKeyword, PCSZ FullNodeId);

// Frees an array from CreateTags or CreateTagsFrom with its NumTags strings (null is accepted).
void FreeTags(PSZ *pTags, ULONG NumTags);

// Tests whether pLine is the tag pKeyword (";title()") in its qualified form pQualified (the
// matching CreateTags entry; may be null) or in its plain form. Returns a pointer just past the
// matched tag (where its parameter begins, blanks not yet skipped), or null when it is not this
// tag.
const char *TagFound(const char *pLine, PCSZ pKeyword, PCSZ pQualified);

// The same for a tag recognised only in its qualified form (";end(" name ")").
const char *QualifiedTagFound(const char *pLine, PCSZ pQualified);

// TagFound and QualifiedTagFound for the qualified form that WriteQualifiedTag would make of
// pKeyword and FullNodeId (null counts as ""), matched piece by piece instead of made first.
const char *TagFoundFor(const char *pLine, PCSZ pKeyword, PCSZ FullNodeId);
const char *QualifiedTagFoundFor(const char *pLine, PCSZ pKeyword, PCSZ FullNodeId);
