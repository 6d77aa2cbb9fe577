// A growable in-memory file with a read/write position.
//
// Growth is geometric (the capacity at least doubles, rounded up to the grow
// step), so a stream of small writes costs amortised O(1) each. A failed
// allocation raises CZipException(505). Capacity gained by growing is not
// cleared; capacity gained by Reserve is committed (each page touched), so
// the writes that follow run without page faults.
#ifndef KIV_ZIPENGINE_ZIPMEMFILE_H_
#define KIV_ZIPENGINE_ZIPMEMFILE_H_

#include <cstdint>

class CZipMemFile {
 public:
  // autoDelete is accepted for the callers' sake: the buffer always belongs
  // to this object and goes with it.
  explicit CZipMemFile(std::uint32_t growStep = 1024, bool autoDelete = true);
  CZipMemFile(const CZipMemFile&) = delete;
  CZipMemFile& operator=(const CZipMemFile&) = delete;
  virtual ~CZipMemFile();

  // Writes at the position, advancing it; the length grows when the write
  // passes the end.
  void Write(const void* data, std::uint32_t count);
  // Reads from the position, advancing it; returns the bytes copied.
  std::uint32_t Read(void* target, std::uint32_t count);

  std::uint64_t GetLength() const { return length_; }
  std::uint64_t GetPosition() const { return position_; }
  void SeekToBegin() { position_ = 0; }
  void SeekToEnd() { position_ = length_; }
  // REQUIRES: position <= GetLength().
  void Seek(std::uint64_t position);

  // Empties the file (length and position 0), keeping its capacity.
  void Empty() { length_ = position_ = 0; }

  // Makes room for bytes in all without changing the length, committing
  // the new pages. May raise 505.
  void Reserve(std::uint64_t bytes);
  std::uint64_t GetCapacity() const { return capacity_; }

  // The capacity of every memory file of the process, together: how much
  // they hold at this moment.
  static std::uint64_t HeldByAll();

  // The bytes, for zero-copy use inside the engine; may be null when empty.
  const unsigned char* Data() const { return data_; }

  // Engine use: room for count more bytes at the end, written in place and
  // then made part of the file with CommitAppend(count). Raises 505.
  unsigned char* PrepareAppend(std::uint64_t count);
  void CommitAppend(std::uint64_t count);

 private:
  void EnsureCapacity(std::uint64_t needed);
  void Resize(std::uint64_t capacity);

  unsigned char* data_ = nullptr;
  std::uint64_t length_ = 0;
  std::uint64_t capacity_ = 0;
  std::uint64_t position_ = 0;
  std::uint32_t growStep_;
};

#endif  // KIV_ZIPENGINE_ZIPMEMFILE_H_
