// The engine's file layer: the one place where the engine meets the host's
// files. Paths arrive as wide text (UTF-16); Windows opens them with its
// wide calls, other hosts with their UTF-8 form. Offsets are 64-bit.
//
// Failures of the C library's file calls raise CZipException with the
// call's errno as the cause (2 missing, 13 denied, 28 disk full, ...); a
// read that finds fewer bytes than asked for raises 101 (the archive is
// shorter than its records say).
#ifndef KIV_ZIPENGINE_ZIPPATH_H_
#define KIV_ZIPENGINE_ZIPPATH_H_

#include <cstddef>
#include <cstdint>
#include <string>

// True when some file-system entry exists at path.
bool ZipPathExists(const wchar_t* path);

namespace zipengine {

class ZipFile {
 public:
  ZipFile() = default;
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;
  ~ZipFile() { Close(); }

  // Opens path for reading and writing, letting others read and write it
  // meanwhile; create makes the file or empties an existing one.
  void Open(const std::wstring& path, bool create);
  void Close() noexcept;
  bool IsOpen() const { return fd_ >= 0; }

  std::uint64_t Size();
  void ReadAt(std::uint64_t offset, void* out, std::size_t count);
  void WriteAt(std::uint64_t offset, const void* data, std::size_t count);
  // Cuts (or extends) the file to size bytes.
  void Truncate(std::uint64_t size);

 private:
  [[noreturn]] void RaiseErrno() const;

  int fd_ = -1;
  std::wstring path_;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ZIPPATH_H_
