// osexec.cpp - running programs (waiting or not), sessions and the end of the process.
#include <pthread.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"

namespace {

// argv for a program and its parameter text: the program as written, then the words of the
// parameters. Null when memory runs out.
char **ProgramAndParameters(PCSZ program, PCSZ parameters) {
  char **words = QvSplitCommandLine(parameters);
  std::size_t count = 0;
  while (words != nullptr && words[count] != nullptr) ++count;
  char **argv = static_cast<char **>(std::calloc(count + 2, sizeof(char *)));
  if (argv == nullptr || (argv[0] = strdup(program)) == nullptr) {
    std::free(argv);
    QvFreeArgv(words);
    return nullptr;
  }
  for (std::size_t i = 0; i < count; ++i) argv[i + 1] = words[i];
  std::free(words);  // the strings now belong to argv
  return argv;
}

void StoreResult(int status, PRESULTCODES pRes) {
  if (pRes == nullptr) return;
  if (WIFSIGNALED(status)) {
    pRes->codeTerminate = 1;
    pRes->codeResult = static_cast<ULONG>(WTERMSIG(status));
  } else {
    pRes->codeTerminate = 0;
    pRes->codeResult = WIFEXITED(status) ? static_cast<ULONG>(WEXITSTATUS(status)) : 0;
  }
}

}  // namespace

APIRET DosExecPgm(PSZ pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv,
                  PRESULTCODES pRes, PCSZ pszName) {
  if (pRes != nullptr) *pRes = RESULTCODES{2, 0};
  if (pszName == nullptr || *pszName == '\0') return ERROR_INVALID_PARAMETER;
  // The block is "program\0parameters\0\0"; only the parameters are taken from it.
  PCSZ parameters = pArg != nullptr ? pArg + std::strlen(pArg) + 1 : nullptr;
  char **argv = ProgramAndParameters(pszName, parameters);
  if (argv == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  int status = 0;
  PID pid = QvSpawn(argv, execFlag == EXEC_SYNC ? TRUE : FALSE, &status);
  QvFreeArgv(argv);
  if (pid == 0) return ERROR_FILE_NOT_FOUND;
  if (execFlag == EXEC_SYNC) {
    StoreResult(status, pRes);
  } else if (pRes != nullptr) {
    *pRes = RESULTCODES{0, pid};
  }
  return NO_ERROR;
}

APIRET DosStartSession(const STARTDATA *psd, PULONG pidSession, PID *ppid) {
  if (psd == nullptr || psd->PgmName == nullptr || *psd->PgmName == '\0') {
    return ERROR_INVALID_PARAMETER;
  }
  char **argv = ProgramAndParameters(psd->PgmName, psd->PgmInputs);
  if (argv == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  PID pid = QvSpawn(argv, FALSE, nullptr);
  QvFreeArgv(argv);
  if (pid == 0) return ERROR_FILE_NOT_FOUND;
  if (pidSession != nullptr) *pidSession = pid;
  if (ppid != nullptr) *ppid = pid;
  return NO_ERROR;
}

void DosExit(ULONG action, ULONG ulResult) {
  if (action == EXIT_THREAD) pthread_exit(nullptr);
  std::exit(static_cast<int>(ulResult));
}
