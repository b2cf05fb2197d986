// prfstore.cpp - the Prf calls: a table of open profiles, each its file's entries in memory.
//
// Handles are numbers that count up and are not reused (until the count wraps, 2^32 opens
// later), so a stale or made-up handle is refused instead of reaching freed memory. One mutex guards the table; profiles
// are small and calls are rare (start-up and Save Settings), so nothing finer is needed.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/prf/prf.h"
#include "platform/prf/prfdisk.h"
#include "platform/prf/prffile.h"

namespace {

struct OpenProfile {
  std::string path;        // the file, symbolic links resolved
  prf::LockedFile file;    // held open and locked until PrfCloseProfile
  prf::EntryMap entries;   // the file's contents
};

std::mutex gTableLock;
std::map<HINI, OpenProfile> gProfiles;
HINI gLastHandle = NULLHINI;
thread_local ULONG tLastError = PRFERR_NONE;

BOOL Fail(ULONG code) {
  tLastError = code;
  return FALSE;
}

BOOL Succeed() {
  tLastError = PRFERR_NONE;
  return TRUE;
}

// The next unused handle; 0 is never handed out.
HINI NewHandle() {
  do {
    ++gLastHandle;
  } while (gLastHandle == NULLHINI || gProfiles.count(gLastHandle) != 0);
  return gLastHandle;
}

// The file that a write replaces: through a symbolic link, its target, so the link survives.
std::string ResolvedPath(PCSZ name) {
  char resolved[PATH_MAX];
  if (realpath(name, resolved) != nullptr) return resolved;
  return name;
}

// Opens the file, or makes a new empty profile when there is none, and reads it.
ULONG LoadProfile(OpenProfile &profile) {
  prf::RemoveStaleTemporaries(profile.path);
  prf::DiskResult result = prf::OpenLocked(profile.path, profile.file);
  if (result == prf::DiskResult::Missing) {
    result = prf::CreateLocked(profile.path, prf::SerializeProfile({}), profile.file);
    if (result == prf::DiskResult::Exists) result = prf::OpenLocked(profile.path, profile.file);
  }
  if (result != prf::DiskResult::Ok) return PRFERR_OPEN_FAILED;

  prf::Bytes image;
  if (!prf::ReadAll(profile.file.fd, PRF_MAX_FILE, image)) {
    prf::CloseLocked(profile.file);
    return PRFERR_OPEN_FAILED;
  }
  if (!prf::ParseProfile(image.data(), image.size(), profile.entries)) { // also too large
    prf::CloseLocked(profile.file);
    return PRFERR_DAMAGED;
  }
  return PRFERR_NONE;
}

// The open profile of hini, or null; the caller holds gTableLock.
OpenProfile *FindProfile(HINI hini) {
  const auto it = gProfiles.find(hini);
  return it == gProfiles.end() ? nullptr : &it->second;
}

// PRFERR_NONE when name may be stored, else why not.
ULONG NameError(PCSZ name) {
  if (name == nullptr || name[0] == '\0') return PRFERR_INVALID_PARM;
  return strnlen(name, PRF_MAX_NAME + 1) > PRF_MAX_NAME ? PRFERR_TOO_LARGE : PRFERR_NONE;
}

// The first fault of an application and a key name (a null key is allowed when keyOptional).
ULONG NamesError(PCSZ pszApp, PCSZ pszKey, bool keyOptional) {
  const ULONG appError = NameError(pszApp);
  if (appError != PRFERR_NONE || (keyOptional && pszKey == nullptr)) return appError;
  return NameError(pszKey);
}

// The stored value under app / key, or null; sets the error code when there is none.
const prf::Bytes *FindValue(HINI hini, PCSZ pszApp, PCSZ pszKey) {
  const OpenProfile *profile = FindProfile(hini);
  if (profile == nullptr) {
    Fail(PRFERR_INVALID_HANDLE);
    return nullptr;
  }
  if (const ULONG error = NamesError(pszApp, pszKey, false); error != PRFERR_NONE) {
    Fail(error);
    return nullptr;
  }
  const auto it = profile->entries.find({pszApp, pszKey});
  if (it == profile->entries.end()) {
    Fail(PRFERR_NOT_FOUND);
    return nullptr;
  }
  return &it->second;
}

// Applies one write to a copy of the entries: store, delete a key or delete an application.
void ApplyWrite(prf::EntryMap &entries, PCSZ pszApp, PCSZ pszKey, const void *pData,
                ULONG ulDataLen) {
  if (pszKey == nullptr) {
    const auto first = entries.lower_bound({pszApp, std::string()});
    auto last = first;
    while (last != entries.end() && last->first.first == pszApp) ++last;
    entries.erase(first, last);
  } else if (pData == nullptr) {
    entries.erase({pszApp, pszKey});
  } else {
    const auto *bytes = static_cast<const unsigned char *>(pData);
    entries[{pszApp, pszKey}] = prf::Bytes(bytes, bytes + ulDataLen);
  }
}

} // namespace

HINI PrfOpenProfile(PCSZ pszFileName) {
  if (pszFileName == nullptr || pszFileName[0] == '\0' ||
      strnlen(pszFileName, PATH_MAX) >= PATH_MAX) {
    Fail(PRFERR_INVALID_PARM);
    return NULLHINI;
  }
  OpenProfile profile;
  profile.path = ResolvedPath(pszFileName);
  const ULONG error = LoadProfile(profile);
  if (error != PRFERR_NONE) {
    Fail(error);
    return NULLHINI;
  }
  std::lock_guard<std::mutex> guard(gTableLock);
  const HINI hini = NewHandle();
  gProfiles.emplace(hini, std::move(profile));
  Succeed();
  return hini;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
  if (pulReqLen == nullptr) return Fail(PRFERR_INVALID_PARM);
  *pulReqLen = 0;
  std::lock_guard<std::mutex> guard(gTableLock);
  const prf::Bytes *value = FindValue(hini, pszApp, pszKey);
  if (value == nullptr) return FALSE;
  *pulReqLen = static_cast<ULONG>(value->size());
  return Succeed();
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBuffLen) {
  if (pulBuffLen == nullptr) return Fail(PRFERR_INVALID_PARM);
  const ULONG room = *pulBuffLen;
  *pulBuffLen = 0;
  if (pBuffer == nullptr && room != 0) return Fail(PRFERR_INVALID_PARM);
  std::lock_guard<std::mutex> guard(gTableLock);
  const prf::Bytes *value = FindValue(hini, pszApp, pszKey);
  if (value == nullptr) return FALSE;
  if (value->size() > room) {
    *pulBuffLen = static_cast<ULONG>(value->size());
    return Fail(PRFERR_BUFFER_SMALL);
  }
  if (!value->empty()) std::memcpy(pBuffer, value->data(), value->size());
  *pulBuffLen = static_cast<ULONG>(value->size());
  return Succeed();
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void *pData, ULONG ulDataLen) {
  std::lock_guard<std::mutex> guard(gTableLock);
  OpenProfile *profile = FindProfile(hini);
  if (profile == nullptr) return Fail(PRFERR_INVALID_HANDLE);
  if (const ULONG error = NamesError(pszApp, pszKey, true); error != PRFERR_NONE)
    return Fail(error);
  if (pData == nullptr && ulDataLen != 0) return Fail(PRFERR_INVALID_PARM);
  if (ulDataLen > PRF_MAX_VALUE) return Fail(PRFERR_TOO_LARGE);

  prf::EntryMap entries = profile->entries;
  ApplyWrite(entries, pszApp, pszKey, pData, ulDataLen);
  if (entries == profile->entries) return Succeed(); // nothing changes: leave the file alone
  const prf::Bytes image = prf::SerializeProfile(entries);
  if (image.size() > PRF_MAX_FILE) return Fail(PRFERR_TOO_LARGE);
  if (!prf::ReplaceLocked(profile->path, image, profile->file))
    return Fail(PRFERR_WRITE_FAILED);
  profile->entries = std::move(entries);
  return Succeed();
}

BOOL PrfCloseProfile(HINI hini) {
  std::lock_guard<std::mutex> guard(gTableLock);
  OpenProfile *profile = FindProfile(hini);
  if (profile == nullptr) return Fail(PRFERR_INVALID_HANDLE);
  prf::CloseLocked(profile->file);
  gProfiles.erase(hini);
  return Succeed();
}

ULONG PrfQueryLastError(void) {
  return tLastError;
}
