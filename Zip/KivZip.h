/* KivZip: ZIP archives for host programs, through nine plain C functions.

   Conventions, for every function below:
   - Plain C calling convention of the platform; no function may run while
     another runs (the library keeps process-wide state and locks nothing).
   - Texts in and out are NUL-terminated UTF-8. A null text argument counts
     as the empty text.
   - An archive is named by a KivZipHandle, the value KivZipCreate or
     KivZipOpen returned. 0, and every value not currently open, names no
     archive: the function returns its failure value and leaves the
     last-error text empty.
   - Entry indexes count from 1, in the order of the entries' data in the
     archive file.
   - Byte counts are decimal texts; only their numeric prefix counts,
     truncated toward zero and clamped to 0..4294967295.
   - Memory addresses are the caller's: the library neither checks nor keeps
     them. The caller supplies as many readable (adding) or writable
     (extracting) bytes as the count it passes.
   - A returned text belongs to the library and stays valid until the next
     call that changes the same text.
   - Every function but KivZipGetLastError empties the last-error text on
     entry; a failure leaves its message there.
   - Only KivZipClose writes an archive's central directory: close every
     handle before unloading the library. */
#ifndef KIVZIP_H_
#define KIVZIP_H_

#include <stdint.h>

#if defined(_WIN32)
#define KIVZIP_EXPORT __declspec(dllexport)
#else
#define KIVZIP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t KivZipHandle;

/* Creates the file at path (emptying any file there); a non-empty password
   encrypts every entry added. Returns the new handle, or 0. */
KIVZIP_EXPORT KivZipHandle KivZipCreate(const char* path, const char* password);

/* Opens the archive at path, or creates it when nothing exists there.
   Returns the new handle, or 0. */
KIVZIP_EXPORT KivZipHandle KivZipOpen(const char* path, const char* password);

/* Writes the central directory where needed and releases the archive. */
KIVZIP_EXPORT void KivZipClose(KivZipHandle handle);

/* The entry names in index order, separated by the byte 254; "" on failure. */
KIVZIP_EXPORT const char* KivZipGetFileList(KivZipHandle handle);

/* The 1-based index of the entry whose whole name equals name, ignoring case;
   0 when there is none or on failure. */
KIVZIP_EXPORT int32_t KivZipFindFile(KivZipHandle handle, const char* name);

/* Extracts entry index and returns its size as decimal text; copies up to
   byteCountText bytes to destAddress (none when it is 0), continuing where
   the previous copy of the same entry stopped. On failure returns the size
   text as it stood. */
KIVZIP_EXPORT const char* KivZipExtractFile(KivZipHandle handle, int32_t index,
                                            uint64_t destAddress,
                                            const char* byteCountText);

/* Adds byteCountText bytes at dataAddress as entry name, replacing an entry
   of that name; level -1 (default) or 0 (stored) to 9. A name ending in '/'
   or '\' makes a directory entry, which holds no bytes. Returns 1 or 0;
   bytes promised at address 0 or under a directory's name fail as "Invalid
   argument" and change nothing. */
KIVZIP_EXPORT int32_t KivZipAddFile(KivZipHandle handle, const char* name,
                                    uint64_t dataAddress, const char* byteCountText,
                                    int32_t level);

/* Removes entry index. Returns 1, or 0 for an index outside the archive. */
KIVZIP_EXPORT int32_t KivZipRemoveFile(KivZipHandle handle, int32_t index);

/* The message of the last failure, or "". */
KIVZIP_EXPORT const char* KivZipGetLastError(void);

#ifdef __cplusplus
}
#endif

#endif /* KIVZIP_H_ */
