// ospath.h - path conventions: either slash separates, names match without regard to case,
// the program's own path, and command lines split into a program and its parameters.
//
// Documents and path files are written with `\` between directories; here `\` counts as `/`.
// A name that does not exist as written is looked up component by component without regard
// to ASCII letter case, through a cached listing of each directory (refreshed when the
// directory changes), so that MAIN.TXT opens main.txt. Every string handed out is malloc'd and
// the caller frees it with free().
#pragma once

#include "platform/os/ostypes.h"

// True for `/` and `\`, the two directory separators of documents and path files.
BOOL QvIsSeparator(char c);

// Turns every `\` of path into `/`, in place. A null path is accepted.
void QvNormalizeSeparators(PSZ path);

// The existing file or directory that path names: path with `/` for `\`, itself when it
// exists, else each component matched without regard to case (an exact match wins, otherwise
// the first in byte order). With bLastMayBeNew the last component need not exist: the
// directories are resolved and the last name is taken as written unless some name in that
// directory matches it without regard to case. Returns a new string, or null when nothing
// matches (or path is null or empty).
PSZ QvResolvePath(PCSZ path, BOOL bLastMayBeNew);

// The absolute path of the existing file or directory path names (as QvResolvePath finds it),
// with every symbolic link, "." and ".." resolved: the one name of that file. A new string, or
// null when nothing matches.
PSZ QvRealPath(PCSZ path);

// Forgets every cached directory listing (for tests that rename behind the cache's back; the
// cache notices ordinary changes by itself).
void QvForgetDirectoryCache();

// The path of the running program: argv0 itself when it holds a separator, else the first
// match of argv0 on PATH, else the target of /proc/self/exe. No extension is added. Returns a
// new string, or null when none of these gives a path.
PSZ QvProgramPath(PCSZ argv0);

// Splits a command line into words on blanks (the space character); a pair of double quotes
// groups blanks into a word and is removed. Returns a new null-terminated array of new strings (free
// with QvFreeArgv), or null when the line holds no word or memory runs out.
char **QvSplitCommandLine(PCSZ line);

// Frees an array from QvSplitCommandLine (null is accepted).
void QvFreeArgv(char **argv);

// Starts argv[0] (looked up on PATH when it holds no `/`) with argv as its arguments, without a
// shell. With bWait the call waits and returns the program's status in *pStatus (may be null;
// as from waitpid); otherwise the child is detached into a process group of its own and reaped
// when it ends. Returns the child's process id, or 0 when it could not be started.
PID QvSpawn(char *const argv[], BOOL bWait, int *pStatus);
