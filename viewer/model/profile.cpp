// profile.cpp - reading the document's profile once, when the starting file is opened.
//
// The profile is a text file of keyword lines. A ;defaults() or ;type() line opens a group
// whose ;text() and ;cursor() lines set colours; a group ends at the next line that opens a
// group or names a file or an option. Lines outside groups, and unknown lines, do nothing.
#include "viewer/model/profile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/general.h"
#include "common/linelist.h"
#include "common/secfile.h"
#include "common/tags.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "viewer/model/colours.h"
#include "viewer/model/document.h"
#include "viewer/model/msgbox.h"
#include "viewer/model/options.h"
#include "viewer/model/passwordmatch.h"

namespace {

constexpr ULONG MaxPassWordPath = 255;   // longest password-file path, in characters
constexpr ULONG MaxPassWordLines = 255;  // levels are counted in 8 bits
constexpr PCSZ PassWordFileTitle = "Password File";  // title word of its error box

uid_t DocumentOwner = 0;        // owner of the starting file, set by GetProfile
bool DocumentOwnerKnown = false;

// Why a password file may not be trusted, or null when it may: anyone who can change it can
// give themselves any level, so it must be the reader's or the document's owner's, and only
// theirs to write.
PCSZ LoosePassWordFile(PCSZ pPath) {
  struct stat St {};
  if (stat(pPath, &St) != 0) return nullptr;  // a missing file is no password file at all
  if (St.st_mode & (S_IWGRP | S_IWOTH)) return "others may write it";
  if (St.st_uid != getuid() && !(DocumentOwnerKnown && St.st_uid == DocumentOwner))
    return "it belongs to someone other than the reader or the document's owner";
  return nullptr;
}

void NoteDocumentOwner(PCSZ pDirName, PCSZ pFileName) {
  struct stat St {};
  std::string Path = std::string(pDirName ? pDirName : "") + (pFileName ? pFileName : "");
  DocumentOwnerKnown = stat(Path.c_str(), &St) == 0;
  DocumentOwner = St.st_uid;
}

PCSZ TypeTag() { return ViewerTags::TagStrings[ViewerTags::TAG_TYPE]; }
PCSZ TextTag() { return ViewerTags::TagStrings[ViewerTags::TAG_TEXT]; }
PCSZ CursorTag() { return ViewerTags::TagStrings[ViewerTags::TAG_CURSOR]; }

// The line begins with the keyword, letter case ignored, over the keyword's whole length.
bool IsKeyword(PCSZ pLine, PCSZ pKeyword) { return QvAsciiNCaseCmp(pLine, pKeyword, strlen(pKeyword)) == 0; }

// The text after the keyword with leading blanks skipped.
PCSZ ParameterOf(PCSZ pLine, PCSZ pKeyword) { return pSkipBlankCharNStr(pLine + strlen(pKeyword)); }

bool EndsGroup(PCSZ pLine) {
  for (PCSZ pKeyword : {TypeTag(), static_cast<PCSZ>(DefaultsTag), static_cast<PCSZ>(PrintTag),
                        static_cast<PCSZ>(PWFileTag), static_cast<PCSZ>(ShortLinks),
                        static_cast<PCSZ>(LookUpTag)})
    if (IsKeyword(pLine, pKeyword)) return true;
  return false;
}

// The profile's path: the directory, the file name up to its first dot, ".pro".
std::string ProfilePath(PCSZ pDirName, PCSZ pFileName) {
  std::string Base(pFileName ? pFileName : "");
  Base.resize(Base.find('.') == std::string::npos ? Base.size() : Base.find('.'));
  return std::string(pDirName ? pDirName : "") + Base + ProfileExtension;
}

// Examines one top-level line (taken over); returns a line handed back by a group, or null.
PSZ ProcessTopLine(PSZ pLine, PFILEBUFFERINFO pFBI, PCSZ pDirName, HWND hwnd) {
  if (IsKeyword(pLine, DefaultsTag)) {
    free(pLine);
    return ProcessGroup(pFBI, &CurrentDocument().pNodeAttDef);
  }
  if (IsKeyword(pLine, TypeTag())) return AddType(pLine, pFBI);
  if (IsKeyword(pLine, PWFileTag)) return ProcessPassWordFile(pLine, pDirName, hwnd);
  if (IsKeyword(pLine, LookUpTag))
    LoadLookUpFile(CurrentDocument().hSecondaryFile, pLine, pDirName);
  else if (IsKeyword(pLine, ShortLinks))
    CurrentDocument().ShortLinks = TRUE;
  free(pLine);  // ;print() and every other line: no effect
  return nullptr;
}

}  // namespace

void GetProfile(PCSZ pDirName, PCSZ pFileName, HWND hwnd) {
  ClearDocumentProfile(CurrentDocument());  // a profile read again starts from scratch
  NoteDocumentOwner(pDirName, pFileName);
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(ProfilePath(pDirName, pFileName).c_str());
  if (!pFBI) return;
  PSZ pPending = nullptr;
  while (pPending || !FBDone(pFBI)) {
    PSZ pLine = pPending ? pPending : GetNextLine(pFBI, nullptr);
    if (!pPending && FBContinuedPiece(pFBI)) {  // a later piece of an over-long line: no keyword
      free(pLine);
      continue;
    }
    pPending = pLine ? ProcessTopLine(pLine, pFBI, pDirName, hwnd) : nullptr;
  }
  FBClose(pFBI);
}

PSZ ProcessGroup(PFILEBUFFERINFO pFBI, NODEOBJECTATTR *pNOA) {
  while (!FBDone(pFBI)) {
    PSZ pLine = GetNextLine(pFBI, nullptr);
    if (!pLine) continue;
    if (FBContinuedPiece(pFBI)) {
      free(pLine);
      continue;
    }
    if (EndsGroup(pLine)) return pLine;
    if (IsKeyword(pLine, TextTag()))
      SetTextDef(pNOA, pLine);
    else if (IsKeyword(pLine, CursorTag()))
      SetCursorDef(pNOA, pLine);
    free(pLine);
  }
  return nullptr;
}

PSZ AddType(PSZ pLine, PFILEBUFFERINFO pFBI) {
  PCSZ pName = ParameterOf(pLine, TypeTag());
  size_t Len = strlen(pName);
  QvDocument &Doc = CurrentDocument();
  auto *pType = static_cast<TypeDefinition *>(malloc(sizeof(TypeDefinition) + Len + 1));
  NodeObjectAttributes Scratch = Doc.pNodeAttDef;  // the group is read even without memory for it
  if (pType) {
    pType->NOA = Doc.pNodeAttDef;
    pType->TypeName = reinterpret_cast<PSZ>(pType + 1);
    memcpy(pType->TypeName, pName, Len + 1);
    if (!Doc.hNodeTypes) Doc.hNodeTypes = CreateList();
    ULONG Before = ListSize(Doc.hNodeTypes);
    AddToEnd(Doc.hNodeTypes, pType);
    if (ListSize(Doc.hNodeTypes) == Before) {
      free(pType);
      pType = nullptr;
    }
  }
  free(pLine);
  return ProcessGroup(pFBI, pType ? &pType->NOA : &Scratch);
}

void SetTypeDefintions(NODEOBJECTATTR *pNOA, PCSZ pLine) {
  if (!pNOA || !pLine) return;
  PCSZ pName = pSkipBlankCharNStr(pLine);
  ULONG hNodeTypes = CurrentDocument().hNodeTypes;
  PVOID pWalk = nullptr;  // a cursor-free walk: the document may be read by another thread too
  for (auto *p = static_cast<TypeDefinition *>(WalkList(hNodeTypes, &pWalk)); p;
       p = static_cast<TypeDefinition *>(WalkList(hNodeTypes, &pWalk)))
    if (QvAsciiCaseCmp(p->TypeName, pName) == 0) {
      *pNOA = p->NOA;
      return;
    }
}

PSZ ProcessPassWordFile(PSZ pLine, PCSZ pDirName, HWND hwnd) {
  std::string Path = std::string(pDirName ? pDirName : "") + ParameterOf(pLine, PWFileTag);
  free(pLine);
  if (QvTextCharCount(Path.data(), Path.size()) > MaxPassWordPath) return nullptr;
  if (PCSZ pWhy = LoosePassWordFile(Path.c_str())) {
    ReplacePassWords(CurrentDocument(), 0);  // every reader stays at level 0
    std::string Text = "The password file is not used, since " + std::string(pWhy) + ":\r\n" + Path;
    DisplayError(Text.c_str(), hwnd, PassWordFileTitle);
    return nullptr;
  }
  ULONG hNew = LoadLinesToList(Path.c_str(), FALSE);
  if (!hNew) return nullptr;
  while (ListSize(hNew) > MaxPassWordLines) {  // a level past 255 cannot be told
    PSZ pBeyond = static_cast<PSZ>(RemoveEndObj(hNew));
    WipeAndFree(pBeyond);
  }
  ReplacePassWords(CurrentDocument(), hNew);
  return nullptr;
}

NODEOBJECT *NewNodeObject(PCSZ NodeName) {
  if (!NodeName) NodeName = "";
  size_t Len = strlen(NodeName);
  auto *pNodeObj = static_cast<NODEOBJECT *>(calloc(1, sizeof(NODEOBJECT) + Len + 1));
  if (!pNodeObj) return nullptr;
  pNodeObj->UseCount = 1;
  pNodeObj->NodeType = ORDINARY_NODE;
  pNodeObj->FullNodeName = reinterpret_cast<PSZ>(pNodeObj + 1);
  memcpy(pNodeObj->FullNodeName, NodeName, Len + 1);
  SetNodeAttr(&pNodeObj->NOA);
  return pNodeObj;
}

void SetNodeAttr(NODEOBJECTATTR *pNOA) {
  if (pNOA) *pNOA = CurrentDocument().pNodeAttDef;
}
