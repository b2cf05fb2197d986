// os.h - the control-program services: files, ports, directories, environment, path search,
// starting programs, threads and process end, on POSIX.
//
// The calls keep their platform names and argument order so that the modules above read as
// the system was written. Every call returns an APIRET: NO_ERROR (0) on success, otherwise one
// of the small codes below; no call throws or prints. File names may use `\` or `/` as the
// separator, and a name that does not exist as written is matched without regard to case
// (see ospath.h). The path helpers of ospath.h come with this header.
#pragma once

#include <cstdint>

#include "platform/os/ospath.h"
#include "platform/os/ostypes.h"

// ---- return codes ---------------------------------------------------------------------------
inline constexpr APIRET NO_ERROR = 0;                      // success
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;          // no such file
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;          // a directory of the path is missing
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;           // no permission, or a directory
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;          // not an open handle
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;       // allocation failed
inline constexpr APIRET ERROR_GEN_FAILURE = 31;            // any other system failure
inline constexpr APIRET ERROR_SHARING_VIOLATION = 32;      // another writer holds the file
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;      // a null or malformed argument
inline constexpr APIRET ERROR_OPEN_FAILED = 110;           // the open action does not allow it
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;       // the result does not fit the buffer
inline constexpr APIRET ERROR_SEEK_ON_DEVICE = 132;        // a port or pipe has no position
inline constexpr APIRET ERROR_ENVVAR_NOT_FOUND = 203;      // the variable is not defined
inline constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;  // a name is too long
inline constexpr APIRET ERROR_FILE_TOO_LARGE = 223;        // a position beyond 32 bits

// ---- DosOpen ---------------------------------------------------------------------------------
// fsOpenFlags: what to do when the file exists (low nibble) and when it is new (high nibble).
inline constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;     // existing file: fail
inline constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;     // existing file: open it
inline constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;  // existing file: empty it
inline constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;        // missing file: fail
inline constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;      // missing file: create it
// fsOpenMode: access (low 3 bits) and sharing. Sharing has no POSIX counterpart and is accepted
// without effect.
inline constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;      // read only
inline constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;     // write only
inline constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;     // read and write
inline constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;  // accepted, no effect
inline constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;      // accepted, no effect
inline constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;       // accepted, no effect
inline constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;       // accepted, no effect
inline constexpr ULONG FILE_NORMAL = 0x0000;               // the only file attribute used
inline constexpr HFILE QV_INVALID_HFILE = 0xFFFFFFFFu;     // no open file
// *pulAction after a successful open.
inline constexpr ULONG FILE_EXISTED = 1;    // an existing file was opened
inline constexpr ULONG FILE_CREATED = 2;    // a new file was made
inline constexpr ULONG FILE_TRUNCATED = 3;  // an existing file was emptied

// Opens pszFileName and stores its handle in *phf (and what was done in *pulAction, which may
// be null). Reading opens regular files and character devices only (a directory or a named
// pipe is refused, so nothing ever blocks). "LPT1".."LPT4" and "COM1".."COM4" (any letter case)
// open the ports: an environment variable of the port's name redirects it to a file (appended
// to) or, when its value starts with `|`, to a command fed through a pipe and run without a
// shell; otherwise LPT1 is the default printer through `lp` when installed (else /dev/lp0),
// LPT2..LPT4 are /dev/lp1../dev/lp3 and COM1..COM4 /dev/ttyS0../dev/ttyS3.
// cbFile is the size of a created or replaced file; ulAttribute and peaop2 are not used.
// On failure *phf is QV_INVALID_HFILE, so that a caller that writes to or closes it anyway
// touches nothing.
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PVOID peaop2);

// When pszName is a port name, writes into pBuf (cbBuf bytes) what DosOpen would open for it
// now ("the default printer (lp)", "/dev/lp1", "the file /tmp/out.txt (set by LPT1)", "the
// command lp -d office (set by LPT1)") and returns TRUE; FALSE for any other name. Opens nothing.
BOOL QvDescribePort(PCSZ pszName, PSZ pBuf, ULONG cbBuf);

// Reads up to cbRead bytes into pBuffer; *pcbActual is the count read, 0 at the end of the file.
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);

// Writes cbWrite bytes of pBuffer; *pcbActual is the count written. A command behind a port
// that has ended gives an error code, never a signal.
APIRET DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite, PULONG pcbActual);

// Makes the open file hFile the only writer among those that ask the same way: an advisory
// lock (flock), held until the handle is closed. A second ask on the file, from this process or
// another, gives ERROR_SHARING_VIOLATION while the first holds it. Ports, pipes and devices are
// not locked (NO_ERROR).
APIRET QvLockForWriting(HFILE hFile);

// Cuts the open file hFile to 0 bytes (after QvLockForWriting, so that a held file is never
// emptied under its writer). Ports, pipes and devices are left as they are.
APIRET QvEmptyFile(HFILE hFile);

// Cuts the open file hFile at its current position: what an earlier content left beyond it
// goes. Ports, pipes, devices and files opened for appending are left as they are.
APIRET QvCutFileHere(HFILE hFile);

inline constexpr ULONG FILE_BEGIN = 0;    // DosSetFilePtr: from the start
inline constexpr ULONG FILE_CURRENT = 1;  // DosSetFilePtr: from the current position
inline constexpr ULONG FILE_END = 2;      // DosSetFilePtr: from the end

// Moves the position by ib from ulMethod's origin; *pibActual (may be null) is the new position.
// Seeking 0 from FILE_END gives the size. A position beyond 4 GiB is ERROR_FILE_TOO_LARGE.
APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG ulMethod, PULONG pibActual);

// Closes the handle. For a port fed to a command, also waits for that command to end.
APIRET DosClose(HFILE hFile);

// What an open handle reads from (DosQueryHType's *pType).
inline constexpr ULONG HANDTYPE_FILE = 0;    // a regular file
inline constexpr ULONG HANDTYPE_DEVICE = 1;  // a character or block device (/dev/zero, a port)
inline constexpr ULONG HANDTYPE_PIPE = 2;    // a pipe, a named pipe or a socket

// The kind of the open handle hFile in *pType; *pAttr (may be null) is 0. ERROR_INVALID_HANDLE
// when it is not open.
APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr);

// The size and last modification time of a file: a file whose stamp changed since it was read
// must be read again.
struct FILESTAMP {
  std::uint64_t Size;        // bytes
  std::int64_t ModifiedNs;   // last modification, nanoseconds since 1970
};

// The stamp of the open file hFile. ERROR_INVALID_HANDLE when it is not open.
APIRET QvQueryFileStamp(HFILE hFile, FILESTAMP *pStamp);

// The stamp of the file pszFileName names (found as DosOpen finds it, letter case matched when
// needed); ERROR_FILE_NOT_FOUND when there is none.
APIRET QvQueryPathStamp(PCSZ pszFileName, FILESTAMP *pStamp);

// What opening a file for reading saw, from the one fstat the open makes anyway: its kind
// (HANDTYPE_*), its stamp and its identity (device and inode).
struct QVOPENEDFILE {
  ULONG Type;
  FILESTAMP Stamp;
  std::uint64_t Device;
  std::uint64_t Inode;
};

// Opens pszFileName for reading as DosOpen does with OPEN_ACTION_OPEN_IF_EXISTS |
// OPEN_ACTION_FAIL_IF_NEW and OPEN_ACCESS_READONLY (the same names found, the same kinds
// refused), and tells in *pSeen what the open saw, so that a reader needs no further query.
APIRET QvOpenForReading(PCSZ pszFileName, PHFILE phf, QVOPENEDFILE *pSeen);

// ---- current directory and environment -----------------------------------------------------
// There are no drive letters: *pdisknum is 0 (the single tree under /) and *plogical (may be
// null) is 0. Callers put no drive prefix in front of paths.
APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical);

// The current directory without its leading `/` ("" for the root), NUL-terminated in pBuf of
// *pcbBuf bytes; disknum is ignored. When it does not fit: ERROR_BUFFER_OVERFLOW and *pcbBuf
// is set to the size needed.
APIRET DosQueryCurrentDir(ULONG disknum, PSZ pBuf, PULONG pcbBuf);

// *ppszValue points to the value of variable pszName (owned by the environment, not to be
// freed); ERROR_ENVVAR_NOT_FOUND when it is not defined. An empty value is defined.
APIRET DosScanEnv(PCSZ pszName, PCSZ *ppszValue);

// DosSearchPath flags.
inline constexpr ULONG SEARCH_PATH = 0x0000;           // pszPathOrName is a `:`-separated list
inline constexpr ULONG SEARCH_ENVIRONMENT = 0x0001;    // pszPathOrName names a variable
inline constexpr ULONG SEARCH_CUR_DIRECTORY = 0x0002;  // look in the current directory first
inline constexpr ULONG SEARCH_IGNORENETERRS = 0x0004;  // accepted, no effect

// Looks for the file pszFilename (a name, or a relative path) in the directories of a
// `:`-separated list (or of the variable it names), after the current directory when asked; an
// empty entry stands for the current directory. The first existing file that is not a
// directory wins; its path (directory + `/` + name, with the real letter case) goes into pBuf
// of cbBuf bytes. An absolute name is only checked where it is. ERROR_FILE_NOT_FOUND when it is
// nowhere, ERROR_BUFFER_OVERFLOW when the path does not fit.
APIRET DosSearchPath(ULONG flags, PCSZ pszPathOrName, PCSZ pszFilename, PSZ pBuf, ULONG cbBuf);

// ---- starting programs -----------------------------------------------------------------------
inline constexpr ULONG EXEC_SYNC = 0;   // DosExecPgm: wait for the program's end
inline constexpr ULONG EXEC_ASYNC = 1;  // DosExecPgm: start it and return; it is reaped later

struct RESULTCODES {
  ULONG codeTerminate;  // 0 = ended normally, 1 = killed by a signal, 2 = could not start
  ULONG codeResult;     // the exit status, or the signal number
};
using PRESULTCODES = RESULTCODES *;

// Runs the program pszName with the argument block pArg ("program\0parameters\0\0", or null for
// none). The parameters are split on blanks, double quotes grouping; no shell is involved and
// nothing is appended to the name, which is looked up on PATH when it holds no `/`. pObjname,
// cbObjname and pEnv are not used (the child gets this process's environment). With EXEC_SYNC
// the call returns after the program ends, with its status in *pRes (may be null). A program
// that cannot be started gives ERROR_FILE_NOT_FOUND.
APIRET DosExecPgm(PSZ pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv,
                  PRESULTCODES pRes, PCSZ pszName);

inline constexpr USHORT SSF_RELATED_INDEPENDENT = 0;  // STARTDATA.Related
inline constexpr USHORT SSF_FGBG_FORE = 0;            // STARTDATA.FgBg
inline constexpr USHORT SSF_TRACEOPT_NONE = 0;        // STARTDATA.TraceOpt
inline constexpr USHORT SSF_INHERTOPT_SHELL = 0;      // STARTDATA.InheritOpt
inline constexpr USHORT SSF_TYPE_DEFAULT = 0;         // STARTDATA.SessionType
inline constexpr USHORT SSF_CONTROL_VISIBLE = 0;      // STARTDATA.PgmControl

// What DosStartSession starts. Only PgmName and PgmInputs matter here; the other fields are
// accepted so that callers can fill the record as they always have.
struct STARTDATA {
  USHORT Length;         // size the caller filled in
  USHORT Related;        // SSF_RELATED_INDEPENDENT
  USHORT FgBg;           // SSF_FGBG_FORE
  USHORT TraceOpt;       // SSF_TRACEOPT_NONE
  PCSZ PgmTitle;         // title (not used)
  PCSZ PgmName;          // the program, as written; looked up on PATH when it holds no `/`
  PCSZ PgmInputs;        // its parameters, or null; split on blanks, double quotes grouping
  PBYTE TermQ;           // not used
  PBYTE Environment;     // not used: the child gets this process's environment
  USHORT InheritOpt;     // SSF_INHERTOPT_SHELL
  USHORT SessionType;    // SSF_TYPE_DEFAULT
  PCSZ IconFile;         // not used
  ULONG PgmHandle;       // not used
  USHORT PgmControl;     // SSF_CONTROL_VISIBLE
  USHORT InitXPos;       // not used
  USHORT InitYPos;       // not used
  USHORT InitXSize;      // not used
  USHORT InitYSize;      // not used
  USHORT Reserved;       // not used
  PSZ ObjectBuffer;      // receives nothing; may be null
  ULONG ObjectBuffLen;   // size of ObjectBuffer
};
using PSTARTDATA = STARTDATA *;

// Starts the program in a session of its own (a new process group, detached from this one)
// and returns at once; the child is reaped when it ends. *pidSession and *ppid (may be null)
// receive its process id. ERROR_FILE_NOT_FOUND when it cannot be started.
APIRET DosStartSession(const STARTDATA *psd, PULONG pidSession, PID *ppid);

inline constexpr ULONG EXIT_THREAD = 0;   // DosExit: end the calling thread
inline constexpr ULONG EXIT_PROCESS = 1;  // DosExit: end the process with ulResult

// Ends the calling thread or the whole process; does not return.
[[noreturn]] void DosExit(ULONG action, ULONG ulResult);

// ---- threads -----------------------------------------------------------------------------------
inline constexpr ULONG QvMinThreadStack = 256 * 1024;  // smallest stack a thread is given

// Starts pfnStart(pArg) on a new thread with a stack of cbStack bytes, raised to at least
// QvMinThreadStack. Returns a thread id (> 0), or 0 when no thread could be started.
TID QvBeginThread(void (*pfnStart)(void *), ULONG cbStack, void *pArg);
// Waits until thread tid has ended and releases it; returns at once for 0, an unknown id or
// one waited for already. A thread that touches shared state up to its end is waited for
// before that state goes (the program ends, a dialog's records are freed).
void QvWaitThread(TID tid);
