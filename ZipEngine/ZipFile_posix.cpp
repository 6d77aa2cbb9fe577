/*
 * Implements ZipFile for POSIX over a raw file descriptor. Open replaces any open file, and ReadAt
 * and WriteAt use pread and pwrite, so they never move a shared file position. Each failure raises
 * a CZipException carrying errno and the path. Reads and writes loop over short transfers in
 * chunks of at most 1 GiB.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "ZipEngine/ZipException.h"
#include "ZipEngine/ZipPath.h"
#include "ZipEngine/ZipText.h"

namespace {

// Each call moves at most this much; the kernel may move less.
constexpr std::size_t kMaxChunk = 1u << 30;

}  // namespace

bool ZipPathExists(const wchar_t* path) {
  if (path == nullptr) return false;
  struct stat info;
  // Any stat failure reports false, not only a missing path.
  return stat(zipengine::WideToUtf8(path).c_str(), &info) == 0;
}

namespace zipengine {

void ZipFile::RaiseErrno() const {
  const int e = errno;
  // errno 0 would read as no cause, so it becomes the generic cause 100.
  throw CZipException(e == 0 ? CZipException::genericError : e, path_);
}

void ZipFile::Open(const std::wstring& path, bool create) {
  // Closing first releases a previous descriptor even when the new open fails; fd_ then stays -1.
  Close();
  path_ = path;
  // O_CLOEXEC keeps the descriptor out of executed child programs; create empties an existing
  // file.
  const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
  const int fd = ::open(WideToUtf8(path).c_str(), flags, 0666);
  if (fd < 0) RaiseErrno();
  fd_ = fd;
}

void ZipFile::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::uint64_t ZipFile::Size() {
  struct stat info;
  if (fstat(fd_, &info) != 0) RaiseErrno();
  return static_cast<std::uint64_t>(info.st_size);
}

void ZipFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) {
  auto* p = static_cast<unsigned char*>(out);
  while (count > 0) {
    const std::size_t chunk = count < kMaxChunk ? count : kMaxChunk;
    const ssize_t got = ::pread(fd_, p, chunk, static_cast<off_t>(offset));
    if (got < 0) {
      // The call was interrupted by a signal before anything moved, so the same chunk is retried.
      if (errno == EINTR) continue;
      RaiseErrno();
    }
    // End of file came before count bytes arrived, meaning the records point past the file; this
    // is reported as damage (101).
    if (got == 0) throw CZipException(CZipException::badZipFile, path_);
    p += got;
    offset += static_cast<std::uint64_t>(got);
    count -= static_cast<std::size_t>(got);
  }
}

void ZipFile::WriteAt(std::uint64_t offset, const void* data, std::size_t count) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (count > 0) {
    const std::size_t chunk = count < kMaxChunk ? count : kMaxChunk;
    const ssize_t put = ::pwrite(fd_, p, chunk, static_cast<off_t>(offset));
    if (put < 0) {
      if (errno == EINTR) continue;
      RaiseErrno();
    }
    if (put == 0) {
      // A write that moves nothing would loop for ever, so it is treated as a full disk.
      errno = ENOSPC;
      RaiseErrno();
    }
    p += put;
    offset += static_cast<std::uint64_t>(put);
    count -= static_cast<std::size_t>(put);
  }
}

void ZipFile::Truncate(std::uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) RaiseErrno();
}

}  // namespace zipengine
