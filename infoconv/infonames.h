// infonames.h - how Info names become names of our source files.
//
//   SourceNodeName    an Info node name as a node name of ours: no link marker, at most 79 chars
//   ShownText         text as a reader sees it, with the three marker characters replaced
//   ManualFileName    the file a converted manual is written to ("coreutils" -> "coreutils.txt")
//   SplitInfoTarget   "(sed)Invoking" -> manual "sed", node "Invoking"
//   CharCount         characters (UTF-8 code points) of a text
//
// Our markup gives a tilde, a caret and a backquote in text their meaning as link and highlight
// markers, and ";;" inside a link name starts its hidden part; none of them can be written
// as a plain character. Text keeps them as look-alike characters; names lose only the tilde and
// ";;", the only ones special inside a tilde link.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t MaxSourceNameChars = 79;   // longest node name a link can reach

std::string SourceNodeName(const std::string &InfoName);
// Text as it may stand in a link name: like SourceNodeName but never cut.
std::string LinkName(const std::string &Text);
// Four hex digits that tell apart names cut to the same beginning.
std::string ShortHash(const std::string &Text);
std::string ShownText(const std::string &Text);
std::string ManualFileName(const std::string &Manual);

// Splits an Info reference target. Manual is "" for a node of the same manual; a bare
// "(sed)" names the node Top.
void SplitInfoTarget(const std::string &Target, std::string &Manual, std::string &Node);

std::size_t CharCount(const std::string &Text);

// Text cut to at most MaxChars characters, never inside a UTF-8 character.
std::string CutChars(const std::string &Text, std::size_t MaxChars);
