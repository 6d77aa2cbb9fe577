// Simple case folding for entry-name lookups: the same table on every host,
// independent of any locale. Covers ASCII, Latin-1, Latin Extended-A, Greek
// and Cyrillic (with their supplements up to U+052F); other units are kept.
#ifndef KIV_ZIPENGINE_CASEFOLD_H_
#define KIV_ZIPENGINE_CASEFOLD_H_

#include <string>
#include <string_view>

namespace zipengine {

wchar_t FoldCase(wchar_t unit);
std::wstring FoldCase(std::wstring_view text);

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_CASEFOLD_H_
