/*
 * Maps case-folded entry names to indexes with linear probing in a power-of-two table. Add grows
 * the table to keep it at most half full. Names of up to kInline units are stored folded in the
 * slot, and longer ones are stored in pool_. Remove shifts the later indexes down and closes the
 * probe gap, so lookups never meet tombstones. Find scans the whole probe run for the lowest
 * matching index. Dead pool units are reclaimed by CompactPool once they outweigh the live ones.
 */
#include "ZipEngine/NameIndex.h"

#include "ZipEngine/CaseFold.h"
#include "ZipEngine/ZipException.h"

namespace zipengine {

void NameIndex::Clear() {
  slots_.clear();
  pool_.clear();
  count_ = 0;
  livePool_ = 0;
}

// Each unit is folded before hashing, so names that differ only in case land in the same run. The
// 64-bit state is then mixed down to 32 bits.
std::uint32_t NameIndex::Hash(std::wstring_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the folded units
  for (wchar_t c : name) {
    h ^= static_cast<std::uint16_t>(FoldCase(c));
    h *= 0x100000001b3ull;
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

const char16_t* NameIndex::Folded(const Slot& slot) const {
  return slot.length <= kInline ? slot.inlined : pool_.data() + slot.offset;
}

// The length check comes first, because the stored text is already folded and only the query needs
// folding.
bool NameIndex::Matches(const Slot& slot, std::wstring_view name) const {
  if (slot.length != name.size()) return false;
  const char16_t* folded = Folded(slot);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (folded[i] != static_cast<char16_t>(FoldCase(name[i]))) return false;
  }
  return true;
}

void NameIndex::Place(const Slot& slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = slot.hash & mask;
  while (slots_[at].index != kEmpty) at = (at + 1) & mask;
  slots_[at] = slot;
}

void NameIndex::Rehash(std::size_t capacity) {
  // The old table moves into spare_, and its vector stays available for the next rehash.
  spare_.swap(slots_);
  slots_.assign(capacity, Slot{0, kEmpty, 0, 0, {}});
  for (const Slot& slot : spare_) {
    if (slot.index != kEmpty) Place(slot);
  }
  spare_.clear();
}

void NameIndex::Add(std::wstring_view name, std::uint32_t index) {
  constexpr std::size_t kMaxPool = 0xFFFFFFFFu;
  if (pool_.size() + name.size() > kMaxPool && livePool_ < pool_.size()) CompactPool();
  if (pool_.size() + name.size() > kMaxPool) throw CZipException(CZipException::memError);
  // The table starts at a few slots: most archives a host opens are small.
  if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 8 : slots_.size() * 2);
  Slot slot{Hash(name), index, 0, static_cast<std::uint16_t>(name.size()), {}};
  if (name.size() <= kInline) {
    for (std::size_t i = 0; i < name.size(); ++i) {
      slot.inlined[i] = static_cast<char16_t>(FoldCase(name[i]));
    }
  } else {
    slot.offset = static_cast<std::uint32_t>(pool_.size());
    pool_.resize(pool_.size() + name.size());  // one growth for the whole name
    char16_t* folded = pool_.data() + slot.offset;
    for (wchar_t c : name) *folded++ = static_cast<char16_t>(FoldCase(c));
    livePool_ += name.size();
  }
  Place(slot);
  ++count_;
}

void NameIndex::Remove(std::uint32_t index) {
  std::size_t at = slots_.size();
  // Slots are keyed by name, not index, so every slot is scanned. Removing 3 from 1..5 drops 3 and
  // renumbers 4 and 5 to 3 and 4.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.index == kEmpty) continue;
    if (slot.index == index && at == slots_.size()) {
      at = i;
    } else if (slot.index > index) {
      --slot.index;
    }
  }
  if (at == slots_.size()) return;
  if (slots_[at].length > kInline) livePool_ -= slots_[at].length;
  --count_;
  CloseGap(at);
  // The pool is compacted once most of it is dead.
  if (livePool_ * 2 < pool_.size()) CompactPool();
}

// Empties slot at and moves later slots of its run back, so that every
// slot stays reachable from its home without tombstones.
void NameIndex::CloseGap(std::size_t at) {
  const std::size_t mask = slots_.size() - 1;
  slots_[at].index = kEmpty;
  for (std::size_t next = (at + 1) & mask; slots_[next].index != kEmpty;
       next = (next + 1) & mask) {
    const std::size_t home = slots_[next].hash & mask;
    // The slot stays when its home lies cyclically in (at, next].
    const bool stays = at <= next ? (at < home && home <= next) : (at < home || home <= next);
    if (stays) continue;
    slots_[at] = slots_[next];
    slots_[next].index = kEmpty;
    at = next;
  }
}

void NameIndex::CompactPool() {
  std::vector<char16_t> pool;
  pool.reserve(livePool_);
  for (Slot& slot : slots_) {
    if (slot.index == kEmpty || slot.length <= kInline) continue;
    const auto offset = static_cast<std::uint32_t>(pool.size());
    pool.insert(pool.end(), pool_.begin() + slot.offset,
                pool_.begin() + slot.offset + slot.length);
    slot.offset = offset;
  }
  pool_ = std::move(pool);
}

int NameIndex::Find(std::wstring_view name,
                    const std::function<bool(std::uint32_t)>& accept) const {
  if (slots_.empty()) return -1;
  const std::uint32_t hash = Hash(name);
  const std::size_t mask = slots_.size() - 1;
  std::int64_t found = -1;
  // The whole run is walked rather than stopping at the first match, because several entries can
  // share a folded name.
  for (std::size_t at = hash & mask; slots_[at].index != kEmpty; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    // Slots with an index above the best found so far cannot improve the result and are skipped
    // before comparing text.
    if (slot.hash != hash || (found >= 0 && slot.index > found)) continue;
    if (!Matches(slot, name)) continue;
    if (accept && !accept(slot.index)) continue;
    found = slot.index;
  }
  return static_cast<int>(found);
}

}  // namespace zipengine
