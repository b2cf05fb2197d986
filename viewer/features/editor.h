// editor.h - the Edit command: the editor on the shown node's source file.
//
// QVEdit itself is declared with the window commands (viewer/window/commands.h).
#pragma once

#include "platform/os/ostypes.h"

inline constexpr const char *LocateCmdPart1 = " 'L ~;start(";  // locate command, before the node
inline constexpr const char *LocateCmdPart2 = ")~c";           // locate command, after the node
inline constexpr ULONG EditCommandBuffer = 500;  // bytes of an edit command with its NUL

// The editor's command line into pBuf (EditCommandBuffer bytes): Editor, a blank, Dir and File
// (in double quotes when the path holds a blank, so that it stays one parameter), and with
// Locate the locate command around NodeName. FALSE, pBuf empty, when no editor is set or the
// command does not fit.
BOOL BuildEditCommand(PCSZ File, PCSZ Dir, PCSZ NodeName, BOOL Locate, char *pBuf);
