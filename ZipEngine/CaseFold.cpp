#include "ZipEngine/CaseFold.h"

#include <array>
#include <cstdint>

namespace zipengine {
namespace {

constexpr std::uint32_t kTableSize = 0x0530;

// One folding rule over [first, last]: either every unit moves by delta, or
// (pairs) the units alternate capital/small and a capital at the parity of
// first folds to the unit after it.
struct Rule {
  std::uint16_t first;
  std::uint16_t last;
  std::int16_t delta;  // 0 marks alternating pairs
};

constexpr Rule kRules[] = {
    {0x0041, 0x005A, 32},                      // A-Z
    {0x00B5, 0x00B5, 0x03BC - 0x00B5},         // micro sign -> mu
    {0x00C0, 0x00D6, 32},  {0x00D8, 0x00DE, 32},
    {0x0100, 0x012F, 0},   {0x0132, 0x0137, 0}, {0x0139, 0x0148, 0},
    {0x014A, 0x0177, 0},   {0x0178, 0x0178, 0x00FF - 0x0178},
    {0x0179, 0x017E, 0},   {0x017F, 0x017F, 0x0073 - 0x017F},  // long s -> s
    {0x0386, 0x0386, 0x03AC - 0x0386}, {0x0388, 0x038A, 0x03AD - 0x0388},
    {0x038C, 0x038C, 0x03CC - 0x038C}, {0x038E, 0x038F, 0x03CD - 0x038E},
    {0x0391, 0x03A1, 32},  {0x03A3, 0x03AB, 32},
    {0x03C2, 0x03C2, 1},                       // final sigma -> sigma
    {0x03D0, 0x03D0, 0x03B2 - 0x03D0}, {0x03D1, 0x03D1, 0x03B8 - 0x03D1},
    {0x03D5, 0x03D5, 0x03C6 - 0x03D5}, {0x03D6, 0x03D6, 0x03C0 - 0x03D6},
    {0x03D8, 0x03EF, 0},
    {0x03F0, 0x03F0, 0x03BA - 0x03F0}, {0x03F1, 0x03F1, 0x03C1 - 0x03F1},
    {0x03F5, 0x03F5, 0x03B5 - 0x03F5},
    {0x0400, 0x040F, 80},  {0x0410, 0x042F, 32},
    {0x0460, 0x0481, 0},   {0x048A, 0x04BF, 0},
    {0x04C0, 0x04C0, 15},  {0x04C1, 0x04CE, 0},
    {0x04D0, 0x052F, 0},
};

using Table = std::array<std::uint16_t, kTableSize>;

constexpr Table MakeTable() {
  Table table{};
  for (std::uint32_t u = 0; u < kTableSize; ++u) table[u] = static_cast<std::uint16_t>(u);
  for (const Rule& rule : kRules) {
    for (std::uint32_t u = rule.first; u <= rule.last; ++u) {
      if (rule.delta != 0) {
        table[u] = static_cast<std::uint16_t>(static_cast<std::int32_t>(u) + rule.delta);
      } else if ((u - rule.first) % 2 == 0) {
        table[u] = static_cast<std::uint16_t>(u + 1);
      }
    }
  }
  return table;
}

constexpr Table kTable = MakeTable();

}  // namespace

wchar_t FoldCase(wchar_t unit) {
  const auto u = static_cast<std::uint32_t>(unit);
  return u < kTableSize ? static_cast<wchar_t>(kTable[u]) : unit;
}

std::wstring FoldCase(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = FoldCase(c);
  return out;
}

}  // namespace zipengine
