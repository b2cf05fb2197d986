// prf.h - the profile store: named files of application / key / value entries of raw bytes.
//
// A profile holds any number of values, each stored under an application name and a key.
// PrfOpenProfile reads and checks the whole file and keeps it in memory; queries are answered
// from memory; every write replaces the file at once: the new contents go to a temporary file
// beside it, which is flushed and renamed over the old one, so a crash leaves either the old
// or the new file, never a half-written one. A file that is not exactly what we wrote
// (truncated, foreign, lengths past its end, a wrong checksum) is refused, never half-read.
//
// An open profile is locked against other processes until it is closed: a second open of the
// same file fails with PRFERR_OPEN_FAILED ("someone else could be using it").
//
// Every function is safe to call from any thread; each handle is used by one caller at a time.
// Failures set this thread's error code (PrfQueryLastError); successes clear it.
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"

using HINI = ULONG;               // an open profile; 0 = none

inline constexpr HINI NULLHINI = 0;              // no profile

// Error codes (low 16 bits of the window system's error id), left by a failing call.
inline constexpr ULONG PRFERR_NONE = 0;              // the last call succeeded
inline constexpr ULONG PRFERR_OPEN_FAILED = 0x1301;  // file cannot be opened, created or locked
inline constexpr ULONG PRFERR_DAMAGED = 0x1303;      // file exists but is not a sound profile
inline constexpr ULONG PRFERR_INVALID_HANDLE = 0x1304; // handle is 0, closed or never opened
inline constexpr ULONG PRFERR_INVALID_PARM = 0x1305; // null or empty name, null buffer
inline constexpr ULONG PRFERR_NOT_FOUND = 0x1306;    // no value under that application and key
inline constexpr ULONG PRFERR_BUFFER_SMALL = 0x1307; // value is longer than the caller's buffer
inline constexpr ULONG PRFERR_WRITE_FAILED = 0x1308; // new file could not be written or renamed
inline constexpr ULONG PRFERR_TOO_LARGE = 0x1309;    // name or value over the limits below

inline constexpr std::size_t PRF_MAX_NAME = 1024;             // bytes of an application or key name
inline constexpr std::size_t PRF_MAX_VALUE = 16u * 1024 * 1024; // bytes of one value
inline constexpr std::size_t PRF_MAX_FILE = 64u * 1024 * 1024;  // bytes of a whole profile file

// Opens the profile file pszFileName, creating an empty profile there when it does not exist
// (its directory must exist). Returns a handle, or 0 with PRFERR_OPEN_FAILED (cannot open,
// create or lock; not a regular file) or PRFERR_DAMAGED (the file is not a sound profile).
HINI PrfOpenProfile(PCSZ pszFileName);

// The same, taking the anchor block first as the window system's callers pass it; the store
// needs no anchor block, so any handle type is accepted and ignored.
template <typename Anchor>
inline HINI PrfOpenProfile(Anchor /*hab*/, PCSZ pszFileName) {
  return PrfOpenProfile(pszFileName);
}

// Stores the size in bytes of the value under pszApp / pszKey through pulReqLen. Returns TRUE,
// or FALSE (PRFERR_NOT_FOUND, PRFERR_INVALID_HANDLE, PRFERR_INVALID_PARM), *pulReqLen = 0.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

// Copies the value under pszApp / pszKey into pBuffer, which holds *pulBuffLen bytes, and
// stores the count copied through pulBuffLen. Returns TRUE; FALSE when not found or on a bad
// parameter (nothing copied, *pulBuffLen = 0) or when the value is longer than the buffer
// (PRFERR_BUFFER_SMALL: nothing copied, *pulBuffLen = the value's size).
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBuffLen);

// Stores ulDataLen bytes from pData under pszApp / pszKey, replacing any value there, and
// writes the file at once. A null pData with length 0 deletes the key; a null pszKey deletes
// the whole application. Returns TRUE, or FALSE with the profile and its file unchanged.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void *pData, ULONG ulDataLen);

// Releases the handle and the file's lock. Returns TRUE, FALSE for an unknown handle.
BOOL PrfCloseProfile(HINI hini);

// The error code left by this thread's last Prf call (PRFERR_NONE after a success).
ULONG PrfQueryLastError(void);

// Where the settings profile pszFileName lives: with DPATH set, the first of its ':'-separated
// directories holding the file, else pszFileName itself (the current directory); with DPATH
// unset, $XDG_CONFIG_HOME/quorvane/ or ~/.config/quorvane/ (made when missing). Writes a
// NUL-terminated path into pszPath (cbPath bytes); returns 0, or nonzero when it does not fit.
APIRET PrfLocateProfile(PCSZ pszFileName, PSZ pszPath, ULONG cbPath);

// Where the configuration file pszFileName lives: $XDG_CONFIG_HOME/quorvane/, else
// ~/.config/quorvane/ (made when missing), whatever DPATH says, so that no file in a document's
// folder or the current directory can stand in for it. Writes the path into pszPath (cbPath
// bytes); returns 0, or nonzero when there is no such directory or the path does not fit.
APIRET PrfLocateConfigFile(PCSZ pszFileName, PSZ pszPath, ULONG cbPath);

// Where the state file pszFileName lives (what the program keeps between runs that the reader
// does not set: places, history): $XDG_STATE_HOME/quorvane/, else ~/.local/state/quorvane/,
// made when missing. Writes the path into pszPath (cbPath bytes); returns 0, or nonzero when
// there is no such directory or the path does not fit.
APIRET PrfLocateStateFile(PCSZ pszFileName, PSZ pszPath, ULONG cbPath);
