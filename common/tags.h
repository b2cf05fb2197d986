// tags.h - the keywords of the source language: the two tag tables and the keywords outside
// them.
//
// The viewer and the console tools each know a table named TagStrings: the viewer's has 19
// entries, the tools' 20 (it adds ";ProcNode()" and is in alphabetical order). Each table lives
// in a namespace of its own program, with an enum of its indices kept in step with it by a
// static_assert. The viewer's per-node tag array (CreateTags) and the node builder's seen-tag
// flags follow the viewer's order entry by entry.
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"

namespace ViewerTags {

enum TagIndex : ULONG {
  TAG_ACTION,      // actions carried out on arrival
  TAG_BOX,         // no effect
  TAG_CURSOR,      // hotspot cursor colours
  TAG_END,         // ends the node (qualified form only)
  TAG_FILE,        // the node stands for another node
  TAG_INDXF,       // an index node to offer
  TAG_PMSHELL,     // start a program beside the viewer
  TAG_PWREQ,       // node asks for a password
  TAG_RECORD,      // no effect
  TAG_RETURN,      // go back to an earlier node
  TAG_SECLVL,      // view and edit levels
  TAG_SHELL,       // run a command line and wait
  TAG_SHOW,        // the node's text is another file's text
  TAG_TEXT,        // text colours
  TAG_TITLE,       // the node's title
  TAG_TOC,         // a table-of-contents node
  TAG_TYPE,        // a named colour set
  TAG_LASTUPDATE,  // last-update information
  TAG_LEAFNODE,    // no effect
  NUM_TAGS         // number of entries
};

inline constexpr PCSZ TagStrings[] = {
    ";action()", ";box()",   ";cursor()", ";end()",   ";file()",       ";indxf()",
    ";pmshell()", ";pwreq()", ";record()", ";return()", ";seclvl()",     ";shell()",
    ";show()",   ";text()",  ";title()",  ";toc()",   ";type()",       ";lastupdate()",
    ";LeafNode()",
};
static_assert(sizeof(TagStrings) / sizeof(TagStrings[0]) == NUM_TAGS,
              "TagStrings and TagIndex must list the same tags");

}  // namespace ViewerTags

namespace BatchTags {

enum TagIndex : ULONG {
  TAG_ACTION,
  TAG_BOX,
  TAG_CURSOR,
  TAG_END,         // ends the node's scan
  TAG_FILE,        // names another file to walk
  TAG_INDXF,
  TAG_LASTUPDATE,
  TAG_LEAFNODE,    // the cross-reference generator's marker bit
  TAG_PMSHELL,
  TAG_PROCNODE,    // the index generator's marker: a procedural node
  TAG_PWREQ,
  TAG_RECORD,
  TAG_RETURN,
  TAG_SECLVL,
  TAG_SHELL,
  TAG_SHOW,
  TAG_TEXT,
  TAG_TITLE,
  TAG_TOC,
  TAG_TYPE,
  NUM_TAGS         // number of entries
};

inline constexpr PCSZ TagStrings[] = {
    ";action()", ";box()",    ";cursor()", ";end()",    ";file()",  ";indxf()",  ";lastupdate()",
    ";LeafNode()", ";pmshell()", ";ProcNode()", ";pwreq()", ";record()", ";return()", ";seclvl()",
    ";shell()",  ";show()",   ";text()",   ";title()",  ";toc()",   ";type()",
};
static_assert(sizeof(TagStrings) / sizeof(TagStrings[0]) == NUM_TAGS,
              "TagStrings and TagIndex must list the same tags");

}  // namespace BatchTags

// Keywords outside the tag tables.
inline constexpr char StartTag[] = ";start()";           // start lines, compared as ";start("
inline constexpr char DefaultsTag[] = ";defaults()";     // profile: default colours
inline constexpr char PrintTag[] = ";print()";           // profile: no effect in the viewer
inline constexpr char PWFileTag[] = ";pwfile()";         // profile: the password file
inline constexpr char LookUpTag[] = ";lookUpfile()";     // profile: the lookup file
inline constexpr char ShortLinks[] = ";shortlinks()";    // profile: the short-links option
inline constexpr char ViewStr[] = "view=";               // ;seclvl() key: view level
inline constexpr char EditStr[] = "edit=";               // ;seclvl() key: edit level
inline constexpr char Fg[] = "fg=";                      // colour key: foreground
inline constexpr char Bg[] = "bg=";                      // colour key: background
inline constexpr char Hfg[] = "hfg=";                    // colour key: link foreground
inline constexpr char Hbg[] = "hbg=";                    // colour key: link background
inline constexpr char Hilite[] = "hilite=";              // colour key: highlight
inline constexpr char ProfileExtension[] = ".pro";       // a document's profile file
inline constexpr char DefaultQVPathFile[] = "QVPATH.PTH";  // the search path file

// Length of a keyword without its NUL ("constexpr strlen" for the arrays above).
template <std::size_t N>
constexpr std::size_t KeywordLength(const char (&)[N]) {
  return N - 1;
}
