// opendoc.h - opening documents: the first one at start-up, and others from File > Open...,
// File > Recent, a file dropped on a window or the script step "open PATH".
//
// Another document opens in a new window with a document record of its own (its profile,
// password and lookup files), exactly as if it had been named on the command line. A document
// that cannot be opened is reported (why, and the file) and leaves every window as it was.
#pragma once

#include "viewer/window/windata.h"

// Shows the document pPath in the window hwnd, whose document is in force: its remembered
// place when there is a usable one, else its first node. Notes it among the recent documents.
// Null after showing why there is no node.
NODEOBJECT *ShowDocument(PCSZ pPath, HWND hwnd);

// Opens pPath in a new window; FALSE (reported) when it gives no node.
BOOL OpenDocumentWindow(PCSZ pPath);

// File > Open... (20120): the desktop's file dialog, documents first.
void OpenCommand(HWND hwnd);

// File > Recent (20130 to 20139): the recent document Id stands for.
void OpenRecentCommand(HWND hwnd, USHORT Id);

// The commands of documents, places and bookmarks; FALSE for any other command.
BOOL DocumentCommand(HWND hwnd, WindowData *pWinData, USHORT usCmd);

// WM_INITMENU for the submenus these commands are in.
void DocumentMenuInit(HWND hwnd, USHORT usMenu);

// UM_PLACE (move to the remembered position) and DM_DROPFILE (open the dropped document).
MRESULT DocumentMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, WindowData *pWinData);

// Lets the script step "open PATH" open documents as File > Open does, and puts the recent
// documents into the state file.
void InstallOpenStep(void);
