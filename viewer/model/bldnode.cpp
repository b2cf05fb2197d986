// bldnode.cpp - building one node from its source lines.
//
// Text lines are collected; each tag line is tested against the viewer's tag table (in its
// qualified form, with this node's own name, or its plain form) and applied to the node or
// queued as a window message. Tags that act once are passed over after their first line.
// Nothing is posted until the node is complete, so the window sees its messages in tag order
// with UM_NEWNODE last, or none at all when the node is refused or unfinished.
#include "viewer/model/bldnode.h"

#include <bitset>
#include <cstdlib>
#include <cstring>

#include "common/general.h"
#include "common/linktarg.h"
#include "common/strtable.h"
#include "common/tags.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "viewer/model/colours.h"
#include "viewer/model/msgbox.h"
#include "viewer/model/nodeuse.h"
#include "viewer/model/passworddialog.h"
#include "viewer/model/qvmsgs.h"
#include "viewer/model/profile.h"

using namespace ViewerTags;

namespace {

// The state of one build.
struct Build {
  HWND hwnd;                   // owner of dialogs and message boxes, target of the messages
  PCSZ pDir;                   // directory of the node's file
  PCSZ LinkStr;                // the node's full name
  PSZ *pTags;                  // the per-node qualified tag strings
  ULONG hText;                 // the text lines
  ULONG Queue;                 // the messages waiting
  NODEOBJECT *pNodeObj;        // the node being filled
  std::bitset<NUM_TAGS> Fl;    // tags seen, one bit per entry of TagStrings
  BOOL Authorized;             // FALSE once a password or level check refused the node
  PSZ pShowParm;               // the ;show() parameter, or null
};

// The parameter of tag Tag when pLine is that tag (qualified or plain), else null.
PCSZ TagParm(const Build &B, PCSZ pLine, TagIndex Tag) {
  return TagFound(pLine, TagStrings[Tag], B.pTags[Tag]);
}

bool Seen(const Build &B, TagIndex Tag) { return B.Fl.test(Tag); }

void QueueParm(Build &B, TagIndex Tag, PCSZ pAfterTag, ULONG Msg) {
  B.Fl.set(Tag);
  QueueUp(B.Queue, pAfterTag, nullptr, static_cast<USHORT>(Msg));
}

// Tags beginning with "a", "c", "e", "f", "i", "l", "r".
bool TestActionToReturn(Build &B, PCSZ pLine) {
  PCSZ p;
  if ((p = TagParm(B, pLine, TAG_ACTION))) {
    QueueParm(B, TAG_ACTION, p, UM_ACTION);
  } else if (!Seen(B, TAG_CURSOR) && (p = TagParm(B, pLine, TAG_CURSOR))) {
    SetCursorDef(&B.pNodeObj->NOA, pSkipBlankCharNStr(p));
    B.Fl.set(TAG_CURSOR);
  } else if (QualifiedTagFound(pLine, B.pTags[TAG_END])) {
    B.Fl.set(TAG_END);
  } else if (!Seen(B, TAG_FILE) && (p = TagParm(B, pLine, TAG_FILE))) {
    B.Fl.set(TAG_FILE);
    NewFile *pNF = CreateNewFile(pSkipBlankCharNStr(p), B.LinkStr,
                                 B.pDir, TRUE);
    if (pNF) QueueUp(B.Queue, nullptr, pNF, static_cast<USHORT>(UM_FILE));
  } else if (!Seen(B, TAG_INDXF) && (p = TagParm(B, pLine, TAG_INDXF))) {
    B.Fl.set(TAG_INDXF);
    B.pNodeObj->pIndex = CreateNewFile(pSkipBlankCharNStr(p),
                                       B.LinkStr, B.pDir, FALSE);
  } else if (!B.pNodeObj->pLastUpDate && (p = TagParm(B, pLine, TAG_LASTUPDATE))) {
    B.Fl.set(TAG_LASTUPDATE);
    B.pNodeObj->pLastUpDate = TagParmOnly(p);
  } else if ((p = TagParm(B, pLine, TAG_RETURN))) {
    QueueParm(B, TAG_RETURN, p, UM_RETURN);
  } else {
    return false;
  }
  return true;
}

// Tags beginning with "p" and "s": programs, passwords, levels, the show file.
bool TestProgramsAndAccess(Build &B, PCSZ pLine) {
  PCSZ p;
  if (!Seen(B, TAG_PWREQ) && (p = TagParm(B, pLine, TAG_PWREQ))) {
    B.Fl.set(TAG_PWREQ);
    PSZ pPassWord = TagParmOnly(p);
    B.Authorized = pPassWord && PassWordRequired(B.hwnd, pPassWord);
    if (pPassWord) explicit_bzero(pPassWord, strlen(pPassWord));
    free(pPassWord);
  } else if ((p = TagParm(B, pLine, TAG_PMSHELL))) {
    QueueParm(B, TAG_PMSHELL, p, UM_PMSHELL);
  } else if (!Seen(B, TAG_SECLVL) && (p = TagParm(B, pLine, TAG_SECLVL))) {
    B.Fl.set(TAG_SECLVL);
    SetNodeSecurity(B.pNodeObj, p);
    B.Authorized = CheckSecLevel(B.pNodeObj->ViewSecLvl, B.hwnd);
  } else if ((p = TagParm(B, pLine, TAG_SHELL))) {
    QueueParm(B, TAG_SHELL, p, UM_SHELL);
  } else if ((p = TagParm(B, pLine, TAG_SHOW))) {
    B.Fl.set(TAG_SHOW);
    free(B.pShowParm);
    B.pShowParm = TagParmOnly(p);
  } else {
    return false;
  }
  return true;
}

// Tags beginning with "t": colours, title, contents and colour set.
bool TestLooks(Build &B, PCSZ pLine) {
  PCSZ p;
  if (!Seen(B, TAG_TEXT) && (p = TagParm(B, pLine, TAG_TEXT))) {
    SetTextDef(&B.pNodeObj->NOA, pSkipBlankCharNStr(p));
    B.Fl.set(TAG_TEXT);
  } else if (!Seen(B, TAG_TITLE) && (p = TagParm(B, pLine, TAG_TITLE))) {
    B.pNodeObj->Title = TagParmOnly(p);
    B.Fl.set(TAG_TITLE);
  } else if (!Seen(B, TAG_TOC) && (p = TagParm(B, pLine, TAG_TOC))) {
    B.Fl.set(TAG_TOC);
    B.pNodeObj->pToc = CreateNewFile(pSkipBlankCharNStr(p), B.LinkStr,
                                     B.pDir, FALSE);
  } else if (!Seen(B, TAG_TYPE) && (p = TagParm(B, pLine, TAG_TYPE))) {
    SetTypeDefintions(&B.pNodeObj->NOA, p);
    B.Fl.set(TAG_TYPE);
  } else {
    return false;
  }
  return true;
}

// Applies one line that begins with ";"; a line that is no tag of this node is a comment.
void TestTagLine(Build &B, PCSZ pLine) {
  switch (QvFoldAscii(static_cast<unsigned char>(pLine[1]))) {
    case 'a': case 'c': case 'e': case 'f': case 'i': case 'l': case 'r':
      TestActionToReturn(B, pLine);
      break;
    case 'p': case 's':
      TestProgramsAndAccess(B, pLine);
      break;
    case 't':
      TestLooks(B, pLine);
      break;
    default:
      break;  // ;box(), ;record(), ;LeafNode() and comments
  }
}

// A line the reader just handed out is a tag when it begins with ';' and is the first piece
// of its line: a later piece of an over-long line is text.
bool IsTagLine(PCSZ pLine, PFILEBUFFERINFO pFBI) {
  return pLine && pLine[0] == ';' && !FBContinuedPiece(pFBI);
}

// Reads the node's lines up to its end line, the end of the file or a refusal.
void ReadNodeLines(Build &B, PFILEBUFFERINFO pFBI) {
  while (!FBDone(pFBI) && !Seen(B, TAG_END) && B.Authorized) {
    PSZ pLine = GetNextLine(pFBI, nullptr);
    while (!FBDone(pFBI) && !IsTagLine(pLine, pFBI)) {
      if (pLine) AddToEnd(B.hText, pLine);
      pLine = GetNextLine(pFBI, nullptr);
    }
    if (IsTagLine(pLine, pFBI)) TestTagLine(B, pLine);
    free(pLine);  // a tag line, or a text line after a missing end line
  }
}

// The title from the full name: everything up to its first ";;".
PSZ TitleFromName(PCSZ LinkStr) {
  PCSZ pSplit = strstr(LinkStr, ";;");
  return strndup(LinkStr, pSplit ? static_cast<size_t>(pSplit - LinkStr) : strlen(LinkStr));
}

void DiscardNode(Build &B) {
  DiscardNodeObject(B.pNodeObj);
  B.pNodeObj = nullptr;
}

// The node's text becomes the ;show() file's lines; FALSE when that file cannot be had.
bool TakeShowFile(Build &B) {
  DeleteCompleteList(B.hText);
  B.hText = CreateList();
  if (!B.hText || ShowFunc(B.hText, B.pShowParm, B.hwnd) != 0) return false;
  B.pNodeObj->NodeType = SHOWFILE_NODE;
  return true;
}

// The node was read to its end line: finish it (or let it go) and post the queue.
void Complete(Build &B, HMQ hmq) {
  if (Seen(B, TAG_FILE)) {
    DiscardNode(B);  // the node stands for the ;file() target
  } else if (Seen(B, TAG_SHOW) && !TakeShowFile(B)) {
    DiscardNode(B);
  }
  if (B.pNodeObj && !Seen(B, TAG_TITLE)) B.pNodeObj->Title = TitleFromName(B.LinkStr);
  if (B.pNodeObj && ListSize(B.hText) > 0) {
    TextListToArray(B.hText, B.pNodeObj);
    B.hText = 0;
    ULONG Before = ListSize(B.Queue);
    QueueUp(B.Queue, nullptr, B.pNodeObj, static_cast<USHORT>(UM_NEWNODE));
    if (ListSize(B.Queue) == Before) B.pNodeObj = nullptr;  // no memory: QueueUp freed it
  } else {
    DiscardNode(B);  // a node of tags only shows nothing
  }
  if (!PostQueue(B.Queue, hmq, B.hwnd)) B.pNodeObj = nullptr;
}

}  // namespace

NODEOBJECT *BldNode(HMQ hmq, HWND hwnd, PCSZ pDir, PCSZ LinkStr, PFILEBUFFERINFO pFBI) {
  if (!LinkStr || !pFBI) return nullptr;
  Build B{hwnd, pDir ? pDir : "", LinkStr, CreateTags(LinkStr), CreateList(),
          CreateList(), NewNodeObject(LinkStr), {}, TRUE, nullptr};
  if (B.pTags && B.hText && B.Queue && B.pNodeObj) {
    ReadNodeLines(B, pFBI);
    if (B.Authorized && Seen(B, TAG_END)) {
      Complete(B, hmq);
    } else {
      if (B.Authorized) DisplayError(EndNotFound, hwnd, NotFound);
      DiscardQueue(B.Queue);
      DiscardNode(B);
    }
  } else {
    DiscardNode(B);
  }
  free(B.pShowParm);
  FreeTags(B.pTags, NUM_TAGS);
  DeleteCompleteList(B.hText);
  DeleteListControlOnly(B.Queue);
  return B.pNodeObj;
}
