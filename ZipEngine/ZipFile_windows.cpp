/*
 * Implements ZipFile for Windows over a CRT descriptor. Paths are opened with _wsopen_s in binary
 * mode and shared for both reading and writing. Failures raise CZipException with errno and the
 * path. ReadAt and WriteAt seek first and then loop over _read and _write, so each transfer
 * depends on the position its own seek set.
 */
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "ZipEngine/ZipException.h"
#include "ZipEngine/ZipPath.h"

namespace {

// _read and _write take an unsigned int count.
constexpr std::size_t kMaxChunk = 1u << 30;

}  // namespace

bool ZipPathExists(const wchar_t* path) {
  // Any attribute failure reports false, not only a missing path.
  return path != nullptr && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

namespace zipengine {

void ZipFile::RaiseErrno() const {
  const int e = errno;
  throw CZipException(e == 0 ? CZipException::genericError : e, path_);
}

void ZipFile::Open(const std::wstring& path, bool create) {
  Close();
  path_ = path;
  // _O_BINARY stops newline translation of archive bytes, and _O_NOINHERIT keeps the descriptor
  // from child processes.
  const int flags = _O_RDWR | _O_BINARY | _O_NOINHERIT | (create ? _O_CREAT | _O_TRUNC : 0);
  int fd = -1;
  const errno_t failure = _wsopen_s(&fd, path.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (failure != 0 || fd < 0) {
    // _wsopen_s returns its error code, which is copied into errno so RaiseErrno reports it.
    errno = failure != 0 ? failure : errno;
    RaiseErrno();
  }
  fd_ = fd;
}

void ZipFile::Close() noexcept {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
}

std::uint64_t ZipFile::Size() {
  // A negative length signals failure, with errno set.
  const __int64 size = _filelengthi64(fd_);
  if (size < 0) RaiseErrno();
  return static_cast<std::uint64_t>(size);
}

void ZipFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) {
  // Seeks once; the loop then relies on _read advancing the position after each chunk.
  if (_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) RaiseErrno();
  auto* p = static_cast<unsigned char*>(out);
  while (count > 0) {
    const std::size_t chunk = count < kMaxChunk ? count : kMaxChunk;
    const int got = _read(fd_, p, static_cast<unsigned int>(chunk));
    if (got < 0) RaiseErrno();
    // End of file came before count bytes arrived, meaning the records point past the file; this
    // is reported as damage (101).
    if (got == 0) throw CZipException(CZipException::badZipFile, path_);
    p += got;
    count -= static_cast<std::size_t>(got);
  }
}

void ZipFile::WriteAt(std::uint64_t offset, const void* data, std::size_t count) {
  if (_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) RaiseErrno();
  const auto* p = static_cast<const unsigned char*>(data);
  while (count > 0) {
    const std::size_t chunk = count < kMaxChunk ? count : kMaxChunk;
    const int put = _write(fd_, p, static_cast<unsigned int>(chunk));
    if (put < 0) RaiseErrno();
    if (put == 0) {
      // A write that moves nothing would loop for ever, so it is treated as a full disk.
      errno = ENOSPC;
      RaiseErrno();
    }
    p += put;
    count -= static_cast<std::size_t>(put);
  }
}

void ZipFile::Truncate(std::uint64_t size) {
  // _chsize_s returns its error code, which is copied into errno so the cause matches it.
  const errno_t failure = _chsize_s(fd_, static_cast<__int64>(size));
  if (failure != 0) {
    errno = failure;
    RaiseErrno();
  }
}

}  // namespace zipengine
