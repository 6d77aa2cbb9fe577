// A copy of one entry's central-directory data, with its name as the
// archive reports it.
#ifndef KIV_ZIPENGINE_ZIPFILEHEADER_H_
#define KIV_ZIPENGINE_ZIPFILEHEADER_H_

#include <cstdint>
#include <string>

#include "ZipEngine/ZipRecords.h"

class CZipFileHeader {
 public:
  CZipFileHeader() = default;
  CZipFileHeader(zipengine::CentralRecord record, std::wstring name)
      : record_(std::move(record)), name_(std::move(name)) {}
  virtual ~CZipFileHeader() = default;
  CZipFileHeader(const CZipFileHeader&) = default;
  CZipFileHeader& operator=(const CZipFileHeader&) = default;
  // Never throwing, so a growing list of entries moves them instead of
  // copying every name.
  CZipFileHeader(CZipFileHeader&&) noexcept = default;
  CZipFileHeader& operator=(CZipFileHeader&&) noexcept = default;

  std::uint32_t GetCrc() const { return record_.crc; }
  std::uint64_t GetCompressedSize() const { return record_.compressedSize; }
  std::uint64_t GetUncompressedSize() const { return record_.uncompressedSize; }
  std::uint16_t GetMethod() const { return record_.method; }
  std::uint16_t GetFlags() const { return record_.flags; }
  std::uint16_t GetModTime() const { return record_.modTime; }
  std::uint16_t GetModDate() const { return record_.modDate; }
  std::uint32_t GetExternalAttributes() const { return record_.externalAttributes; }
  std::uint64_t GetOffset() const { return record_.localHeaderOffset; }
  bool IsEncrypted() const { return (record_.flags & zipengine::kFlagEncrypted) != 0; }
  // A directory by its MS-DOS attribute or by a name ending in a slash.
  bool IsDirectory() const;

  // The name as the archive reports it (see CZipArchive::GetEntryName).
  const std::wstring& GetFileName() const { return name_; }

  const zipengine::CentralRecord& Record() const { return record_; }
  zipengine::CentralRecord& Record() { return record_; }

 private:
  zipengine::CentralRecord record_;
  std::wstring name_;
};

#endif  // KIV_ZIPENGINE_ZIPFILEHEADER_H_
