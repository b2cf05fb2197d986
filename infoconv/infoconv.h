// infoconv.h - an Info manual converted into one source file of ours.
//
//   ConvertInfoManual   a parsed manual as the text of a source file
//   ConvertInfoFile     reads an Info file (and its pieces) and writes the converted file
//   IndexNodeName       the name of the node that gathers a manual's index entries
//
// Each Info node becomes a node of the same name, titled by its heading, that names the
// manual's index (;indxf()) and its Top node (;toc()); its header line and text follow.
// The index node and the redirect nodes of labelled and cross-manual links come last.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "infoconv/infoparse.h"

struct InfoConversion {
  std::string Manual;                    // the manual's name
  std::string OutputPath;                // the file written
  std::size_t Nodes = 0;                 // Info nodes converted
  std::set<std::string> OtherManuals;    // the manuals its links lead into
  std::vector<std::string> Notes;        // what could not be read or converted
};

// The source text (CR LF line ends) of manual M. FirstLine, when not empty, is written first
// as a comment line (outside every node). Manuals that links lead into go to *pOthers.
std::string ConvertInfoManual(const InfoManual &M, const std::string &FirstLine,
                              std::set<std::string> *pOthers, std::vector<std::string> &Notes);

// Converts the Info file pInfoPath into OutDir (ending in '/'), under the manual's file name,
// through a new file renamed at the end. FirstLine as above. Returns false when nothing was
// written (Result.Notes says why).
bool ConvertInfoFile(const char *pInfoPath, const std::string &OutDir, const std::string &FirstLine,
                     InfoConversion &Result);

std::string IndexNodeName(const std::string &Manual);

// Writes Text to Path through a new file in the same directory renamed over it. Returns 0, or
// the errno of the failure.
int WriteFileReplacing(const std::string &Path, const std::string &Text);
