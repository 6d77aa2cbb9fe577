// Entry lookup by case-folded name: an open-addressing hash table of
// cache-line slots that hold short folded names themselves (longer ones
// live in one pool), so a lookup touches one or two cache lines however
// many entries there are. Several entries may share a folded name; lookups
// give the lowest index.
#ifndef KIV_ZIPENGINE_NAMEINDEX_H_
#define KIV_ZIPENGINE_NAMEINDEX_H_

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace zipengine {

class NameIndex {
 public:
  void Clear();
  // REQUIRES: index is the number of names added and not removed (names
  // are added in index order).
  void Add(std::wstring_view name, std::uint32_t index);
  // Forgets index and moves every later index down by one.
  void Remove(std::uint32_t index);
  // The lowest index whose name folds to the same text as name and for
  // which accept(index) holds, or -1.
  int Find(std::wstring_view name,
           const std::function<bool(std::uint32_t)>& accept = nullptr) const;

 private:
  static constexpr std::size_t kInline = 25;
  struct alignas(64) Slot {
    std::uint32_t hash;
    std::uint32_t index;   // kEmpty when free
    std::uint32_t offset;  // of the folded name in pool_, when not inline
    std::uint16_t length;
    char16_t inlined[kInline];
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  static std::uint32_t Hash(std::wstring_view name);
  bool Matches(const Slot& slot, std::wstring_view name) const;
  const char16_t* Folded(const Slot& slot) const;
  void Place(const Slot& slot);
  void CloseGap(std::size_t at);
  void Rehash(std::size_t capacity);
  void CompactPool();

  std::vector<Slot> slots_;      // power-of-two size, at most half full
  std::vector<char16_t> pool_;   // folded names, one after another
  std::size_t count_ = 0;
  std::size_t livePool_ = 0;     // units of pool_ still named by a slot
  std::vector<Slot> spare_;      // the old table during a rehash, kept for reuse
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_NAMEINDEX_H_
