// programs.h - programs that nodes start: beside the viewer (";pmshell()") or while it waits
// (";shell()").
//
// No shell is involved: the program name is taken as written (found on PATH when it holds no
// '/', nothing appended) and its parameters are split on blanks, double quotes grouping, so no
// text of a document is ever interpreted. A program that cannot be started is ignored.
// PmShellFunc and ShellOut are declared with the window commands (viewer/window/commands.h).
#pragma once

#include "platform/os/ostypes.h"

inline constexpr ULONG ObjectBufferSize = 100;  // bytes given to the system for a failing name

// Starts ptr2pgm with the parameters ptr2parms (null: none) in a session of its own and
// returns at once; ptr2title names the session. 0 when it started (the child is reaped when it
// ends), else the system's reason it could not be started.
long ShellPm(PCSZ ptr2title, PCSZ ptr2pgm, PCSZ ptr2parms);
