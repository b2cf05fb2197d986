// editor.h - the Edit command: the editor on the shown node's source file.
//
//   EditArgv  - the argument words that start an editor on a file, at a line when one is given
//   QVEdit    - starts the editor on a node's file (declared in viewer/window/commands.h)
#pragma once

#include <string>
#include <vector>

#include "platform/os/ostypes.h"

// The words pEditor is started with to edit the file Path: the words of pEditor (blanks
// separate, double quotes group), then the file as one word whatever it holds. With Line (from
// 1; 0 for none) the file is opened there in the form the editor takes: "+LINE" before the file
// for the editors that read it (vi, vim, nano, emacs, ...), "--goto FILE:LINE" for code and
// codium; other editors, xdg-open among them, get the file alone. Empty when pEditor holds no
// word.
std::vector<std::string> EditArgv(PCSZ pEditor, const std::string &Path, ULONG Line);
