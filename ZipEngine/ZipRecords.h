// The records of the ZIP format (PKWARE's application note) that the engine
// reads and writes, each parsed whole from its bytes and checked once.
#ifndef KIV_ZIPENGINE_ZIPRECORDS_H_
#define KIV_ZIPENGINE_ZIPRECORDS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zipengine {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
inline constexpr std::uint32_t kEndSignature = 0x06054b50;
inline constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
inline constexpr std::uint32_t kDataDescriptorSignature = 0x08074b50;

inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kEndSize = 22;
inline constexpr std::size_t kZip64EndSize = 56;
inline constexpr std::size_t kZip64LocatorSize = 20;

inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr std::uint16_t kFlagUtf8 = 0x0800;

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

inline constexpr std::uint16_t kExtraZip64 = 0x0001;
inline constexpr std::uint16_t kExtraUnicodePath = 0x7075;

// Largest value a classic (non-ZIP64) size or offset field holds.
inline constexpr std::uint64_t kMax32 = 0xFFFFFFFEu;

// One central directory record, sizes and offset already widened from a
// ZIP64 extra field where the record had one.
struct CentralRecord {
  // Made on NTFS, format 2.0. Host 11 is what the common zip tools read as
  // NTFS with MS-DOS attributes (the application note's 10 reads as TOPS-20
  // there); a FAT origin (0) would have them convert a flagged UTF-8 name
  // from the OEM code page all the same.
  std::uint16_t versionMadeBy = (11 << 8) | 20;
  std::uint16_t versionNeeded = 20;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t modTime = 0;
  std::uint16_t modDate = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint32_t diskStart = 0;
  std::uint16_t internalAttributes = 0;
  std::uint32_t externalAttributes = 0;
  std::uint64_t localHeaderOffset = 0;
  std::string name;     // as stored
  std::string extra;    // central extra field, kept as read
  std::string comment;  // entry comment, kept as read
};

struct LocalHeader {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t modTime = 0;
  std::uint64_t recordSize = 0;  // fixed part + name + extra
};

struct EndRecord {
  std::uint32_t disk = 0;
  std::uint32_t directoryDisk = 0;
  std::uint64_t entriesOnDisk = 0;
  std::uint64_t entries = 0;
  std::uint64_t directorySize = 0;
  std::uint64_t directoryOffset = 0;
  std::string comment;
  bool needsZip64 = false;  // a field holds its "see the ZIP64 record" mark
};

// Parses one central record at the reader's position. Raises 101.
class ByteReader;
CentralRecord ReadCentralRecord(ByteReader& reader);

// Parses the 30-byte fixed part of a local header. Raises 101.
LocalHeader ReadLocalHeader(std::string_view fixedPart);

// Parses the end record (22 bytes + comment); the comment is cut to what
// the file holds. Raises 101.
EndRecord ReadEndRecord(std::string_view bytes);

// Applies a ZIP64 end record (56 bytes or more) to end. Raises 101.
void ApplyZip64EndRecord(std::string_view bytes, EndRecord& end);

// The ZIP64 end record's offset from a locator. Raises 101.
std::uint64_t ReadZip64Locator(std::string_view bytes);

// The UTF-8 name of an Info-ZIP Unicode Path field whose CRC matches
// storedName, if extra holds one; empty otherwise.
bool FindUnicodePath(std::string_view extra, std::string_view storedName, std::string& name);

// The extra field without the blocks of one id.
std::string WithoutExtraBlock(std::string_view extra, std::uint16_t id);

// REQUIRES: every size and the offset fit 32 bits (<= kMax32).
void AppendCentralRecord(std::string& out, const CentralRecord& record);
// A local header for record, without an extra field.
void AppendLocalHeader(std::string& out, const CentralRecord& record);
void AppendEndRecord(std::string& out, std::uint16_t entries, std::uint32_t directorySize,
                     std::uint32_t directoryOffset, std::string_view comment);

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ZIPRECORDS_H_
