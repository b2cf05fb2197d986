// markup.h - the link markup of a text line: its shown form and the names of its links.
//
// A text line marks links between tildes (~name~) or carets (^name^) and highlighted words
// between grave accents. The tree walk, Print All and the cross-reference generator all read
// that markup the same way; this module is the one reader they share.
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"

inline constexpr std::size_t LinkNameRoom = 255;  // link names up to this many bytes need no allocation

// Called once per link, in the order the links stand in the line. pLinkName is the link's whole
// name, hidden part (from ";;" on) included, however long; it is valid only during the call.
// pContext is what the caller gave to ScanLinkMarkup.
using LinkFoundFn = void (*)(PCSZ pLinkName, void *pContext);

// Rewrites pStr in place into its shown form (markers removed, a '^' marker shown as one blank,
// hidden parts left out) and reports each link opened by '~' or '^' to fn. Never fails; pStr may
// be empty. A null pStr does nothing.
void ScanLinkMarkup(PSZ pStr, LinkFoundFn fn, void *pContext);

// The same for a line whose length is known: pStr holds Len bytes, none of them NUL, and a NUL
// after them. Returns the length of the shown form.
std::size_t ScanLinkMarkupN(PSZ pStr, std::size_t Len, LinkFoundFn fn, void *pContext);

// The same, but the shown form is written to pShown (room for Len + 1 bytes), and pStr stays as
// it is: a line is copied and rewritten in one pass.
std::size_t CopyShownMarkupN(PCSZ pStr, std::size_t Len, PSZ pShown, LinkFoundFn fn, void *pContext);

// Reports the links of the Len bytes at pStr (none of them NUL) to fn exactly as
// ScanLinkMarkupN does, leaving the text as it is: for callers that want the names only.
void ReportLinks(PCSZ pStr, std::size_t Len, LinkFoundFn fn, void *pContext);

// Length of the longest prefix of pText, at most MaxBytes bytes, that does not end inside a UTF-8
// sequence (text that is not UTF-8 is cut at MaxBytes exactly).
std::size_t CutLength(PCSZ pText, std::size_t MaxBytes);
