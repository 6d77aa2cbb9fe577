/*
 * Parses and writes the fixed ZIP records through a ByteReader or ByteWriter over bytes the caller
 * has already gathered, raising badZipFile when a signature or structural check fails. The readers
 * fill CentralRecord, LocalHeader and EndRecord. A central record widens its own marked fields
 * from its ZIP64 extra block. An end record only flags with needsZip64 that a ZIP64 end record,
 * found through ReadZip64Locator and applied with ApplyZip64EndRecord, holds the real values. The
 * writers emit only the classic 32-bit forms.
 */
#include "ZipEngine/ZipRecords.h"

#include <zlib.h>

#include "ZipEngine/ByteCursor.h"

namespace zipengine {
namespace {

[[noreturn]] void Damaged() { throw CZipException(CZipException::badZipFile); }

void ExpectSignature(ByteReader& reader, std::uint32_t signature) {
  if (reader.U32() != signature) Damaged();
}

// Widens the fields whose classic form holds the ZIP64 mark, in the order
// the application note gives them.
void ApplyZip64Extra(std::string_view extra, CentralRecord& r, bool sizeMarked, bool compMarked,
                     bool offsetMarked, bool diskMarked) {
  // Each block is an id, a size, then that many bytes, and the first ZIP64 block ends the search.
  // Only the marked fields are present in it, in a fixed order: with just the offset marked, its
  // first eight bytes are the offset and the sizes keep their 32-bit values.
  ByteReader blocks(extra);
  while (blocks.Remaining() >= 4) {
    const std::uint16_t id = blocks.U16();
    ByteReader data(blocks.Bytes(blocks.U16()));
    if (id != kExtraZip64) continue;
    if (sizeMarked) r.uncompressedSize = data.U64();
    if (compMarked) r.compressedSize = data.U64();
    if (offsetMarked) r.localHeaderOffset = data.U64();
    if (diskMarked) r.diskStart = data.U32();
    return;
  }
  Damaged();  // a field is marked but no ZIP64 block widens it
}

}  // namespace

CentralRecord ReadCentralRecord(ByteReader& reader) {
  CentralRecord r;
  ExpectSignature(reader, kCentralHeaderSignature);
  r.versionMadeBy = reader.U16();
  r.versionNeeded = reader.U16();
  r.flags = reader.U16();
  r.method = reader.U16();
  r.modTime = reader.U16();
  r.modDate = reader.U16();
  r.crc = reader.U32();
  r.compressedSize = reader.U32();
  r.uncompressedSize = reader.U32();
  const std::uint16_t nameLength = reader.U16();
  const std::uint16_t extraLength = reader.U16();
  const std::uint16_t commentLength = reader.U16();
  r.diskStart = reader.U16();
  r.internalAttributes = reader.U16();
  r.externalAttributes = reader.U32();
  r.localHeaderOffset = reader.U32();
  r.name = reader.Bytes(nameLength);
  r.extra = reader.Bytes(extraLength);
  r.comment = reader.Bytes(commentLength);
  // The marks are tested only after the extra field is read, because the block that widens them
  // lives there; all-ones in a field says its true value is in that block.
  const bool sizeMarked = r.uncompressedSize == 0xFFFFFFFFu;
  const bool compMarked = r.compressedSize == 0xFFFFFFFFu;
  const bool offsetMarked = r.localHeaderOffset == 0xFFFFFFFFu;
  const bool diskMarked = r.diskStart == 0xFFFFu;
  if (sizeMarked || compMarked || offsetMarked || diskMarked) {
    ApplyZip64Extra(r.extra, r, sizeMarked, compMarked, offsetMarked, diskMarked);
  }
  return r;
}

LocalHeader ReadLocalHeader(std::string_view fixedPart) {
  ByteReader reader(fixedPart);
  ExpectSignature(reader, kLocalHeaderSignature);
  LocalHeader h;
  // Only flags, method and time are kept; recordSize lets the caller step from the header to the
  // entry's data, e.g. 30 plus an 8-byte name and a 20-byte extra gives 58.
  reader.U16();  // version needed
  h.flags = reader.U16();
  h.method = reader.U16();
  h.modTime = reader.U16();
  reader.Skip(2 + 4 + 4 + 4);  // date, CRC, sizes: the central record's are used
  const std::uint16_t nameLength = reader.U16();
  const std::uint16_t extraLength = reader.U16();
  h.recordSize = kLocalHeaderSize + nameLength + extraLength;
  return h;
}

EndRecord ReadEndRecord(std::string_view bytes) {
  ByteReader reader(bytes);
  ExpectSignature(reader, kEndSignature);
  EndRecord end;
  end.disk = reader.U16();
  end.directoryDisk = reader.U16();
  end.entriesOnDisk = reader.U16();
  end.entries = reader.U16();
  end.directorySize = reader.U32();
  end.directoryOffset = reader.U32();
  const std::uint16_t commentLength = reader.U16();
  end.comment = reader.Bytes(std::min<std::size_t>(commentLength, reader.Remaining()));
  // Any field at its all-ones value sets needsZip64, telling the caller the ZIP64 end record holds
  // the real values.
  end.needsZip64 = end.disk == 0xFFFF || end.directoryDisk == 0xFFFF ||
                   end.entriesOnDisk == 0xFFFF || end.entries == 0xFFFF ||
                   end.directorySize == 0xFFFFFFFFu || end.directoryOffset == 0xFFFFFFFFu;
  return end;
}

void ApplyZip64EndRecord(std::string_view bytes, EndRecord& end) {
  ByteReader reader(bytes);
  ExpectSignature(reader, kZip64EndSignature);
  // All six counts and offsets are overwritten, marked or not; the comment and needsZip64 stay as
  // they were.
  reader.U64();  // size of the rest of the record
  reader.U16();  // version made by
  reader.U16();  // version needed
  end.disk = reader.U32();
  end.directoryDisk = reader.U32();
  end.entriesOnDisk = reader.U64();
  end.entries = reader.U64();
  end.directorySize = reader.U64();
  end.directoryOffset = reader.U64();
}

std::uint64_t ReadZip64Locator(std::string_view bytes) {
  ByteReader reader(bytes);
  ExpectSignature(reader, kZip64LocatorSignature);
  // The locator holds the ZIP64 end record's disk, its offset and the disk count; only disk 0 and
  // a count of 0 or 1 pass.
  if (reader.U32() != 0) Damaged();  // the ZIP64 end record lies on another disk
  const std::uint64_t offset = reader.U64();
  if (reader.U32() > 1) Damaged();  // more than one disk
  return offset;
}

bool FindUnicodePath(std::string_view extra, std::string_view storedName, std::string& name) {
  ByteReader blocks(extra);
  while (blocks.Remaining() >= 4) {
    const std::uint16_t id = blocks.U16();
    const std::uint16_t size = blocks.U16();
    if (size > blocks.Remaining()) return false;  // a cut-off tail is ignored
    ByteReader data(blocks.Bytes(size));
    // Five bytes is the least a version 1 field holds: a version byte and a four-byte CRC before
    // the name.
    if (id != kExtraUnicodePath || size < 5) continue;
    if (data.Bytes(1)[0] != 1) continue;  // only version 1 is known
    // The CRC covers the stored name bytes; when it differs, the stored name and the Unicode field
    // disagree, so the field is skipped.
    const std::uint32_t crc = data.U32();
    const auto* p = reinterpret_cast<const Bytef*>(storedName.data());
    const uLong actual = crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(storedName.size()));
    if (actual != crc) continue;
    name = data.Bytes(data.Remaining());
    return true;
  }
  return false;
}

std::string WithoutExtraBlock(std::string_view extra, std::uint16_t id) {
  std::string kept;
  std::size_t at = 0;
  // Blocks are kept or dropped whole by their declared size, clamped to what is left: with 10
  // bytes left and a declared size of 10, the block takes 4 + 6 bytes and ends the field. Fewer
  // than 4 trailing bytes are appended unchanged after the loop.
  while (extra.size() - at >= 4) {
    ByteReader head(extra.substr(at, 4));
    const std::uint16_t blockId = head.U16();
    const std::size_t size = head.U16();
    const std::size_t blockSize = 4 + std::min(size, extra.size() - at - 4);
    if (blockId != id) kept.append(extra.substr(at, blockSize));
    at += blockSize;
  }
  kept.append(extra.substr(at));
  return kept;
}

// Writes the 46-byte fixed part, then name, extra and comment, in the order ReadCentralRecord
// reads them, casting the wide fields down to 32 and 16 bits.
void AppendCentralRecord(std::string& out, const CentralRecord& r) {
  ByteWriter w(out);
  w.U32(kCentralHeaderSignature);
  w.U16(r.versionMadeBy);
  w.U16(r.versionNeeded);
  w.U16(r.flags);
  w.U16(r.method);
  w.U16(r.modTime);
  w.U16(r.modDate);
  w.U32(r.crc);
  w.U32(static_cast<std::uint32_t>(r.compressedSize));
  w.U32(static_cast<std::uint32_t>(r.uncompressedSize));
  w.U16(static_cast<std::uint16_t>(r.name.size()));
  w.U16(static_cast<std::uint16_t>(r.extra.size()));
  w.U16(static_cast<std::uint16_t>(r.comment.size()));
  w.U16(static_cast<std::uint16_t>(r.diskStart));
  w.U16(r.internalAttributes);
  w.U32(r.externalAttributes);
  w.U32(static_cast<std::uint32_t>(r.localHeaderOffset));
  w.Bytes(r.name);
  w.Bytes(r.extra);
  w.Bytes(r.comment);
}

// Repeats the central record's fields with an extra length of 0, so the header's recordSize is 30
// plus the name length.
void AppendLocalHeader(std::string& out, const CentralRecord& r) {
  ByteWriter w(out);
  w.U32(kLocalHeaderSignature);
  w.U16(r.versionNeeded);
  w.U16(r.flags);
  w.U16(r.method);
  w.U16(r.modTime);
  w.U16(r.modDate);
  w.U32(r.crc);
  w.U32(static_cast<std::uint32_t>(r.compressedSize));
  w.U32(static_cast<std::uint32_t>(r.uncompressedSize));
  w.U16(static_cast<std::uint16_t>(r.name.size()));
  w.U16(0);
  w.Bytes(r.name);
}

// Both disk numbers are 0 and the entry count fills both count fields, as a single-disk end
// record.
void AppendEndRecord(std::string& out, std::uint16_t entries, std::uint32_t directorySize,
                     std::uint32_t directoryOffset, std::string_view comment) {
  ByteWriter w(out);
  w.U32(kEndSignature);
  w.U16(0);
  w.U16(0);
  w.U16(entries);
  w.U16(entries);
  w.U32(directorySize);
  w.U32(directoryOffset);
  w.U16(static_cast<std::uint16_t>(comment.size()));
  w.Bytes(comment);
}

}  // namespace zipengine
