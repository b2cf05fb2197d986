// osinternal.h - what the files of platform/os share among themselves; not for other modules.
#pragma once

#include <sys/types.h>

#include "platform/os/ostypes.h"

// The return code for a failed system call's errno.
APIRET QvErrnoToApiret(int err);

// When pszName is a port name ("LPT1".."LPT4", "COM1".."COM4", any letter case), opens the
// port for writing, stores the descriptor in *pfd and its open code in *pRc, and returns true;
// returns false for any other name.
bool QvOpenPortIfNamed(PCSZ pszName, ULONG access, int *pfd, APIRET *pRc);

// Remembers that descriptor fd feeds the standard input of child pid.
void QvRememberPipeChild(int fd, pid_t pid);

// True when fd feeds a child started by QvRememberPipeChild.
bool QvIsPipeToChild(int fd);

// Forgets fd and returns its child, or 0 when fd feeds none.
pid_t QvTakePipeChild(int fd);

// Starts argv without a shell with its standard input read from stdinFd (closed in this
// process by the caller) and, when bQuietStdout, its standard output sent to /dev/null.
// Returns the child's id, or 0.
pid_t QvSpawnWithInput(char *const argv[], int stdinFd, bool bQuietStdout);

// Waits for child pid to end (retrying on signals); returns its status as from waitpid, or -1.
int QvWaitChild(pid_t pid);
