// menucommands.h - the menu commands of a viewer window and its help command.
#pragma once

#include "viewer/window/windata.h"

// Carries out the menu or accelerator command usCmd for the client window hwnd.
void WindowCommand(HWND hwnd, WindowData *pWinData, USHORT usCmd);

// Shows the viewer's help node ("Quorvane Help") of the reader's or the author's help file,
// unless the help node is shown already.
void HelpCommand(HWND hwnd, WindowData *pWinData);

inline constexpr const char *HelpFileReader = "QVPMHELP.HLP";  // help for readers
inline constexpr const char *HelpFileAuthor = "QVPMAUTH.HLP";  // help for authors (edit options)
inline constexpr const char *HelpNodeName = "Quorvane Help";   // start node of both
