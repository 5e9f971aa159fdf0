// Where a stored value that had to be repaired keeps its original text: "<key>.unreadable", or,
// when that already holds another text, the first free "<key>.unreadable.2", ".3", ... An earlier
// original is never overwritten, and the same text is kept only once (a launch that ended before
// the repair was saved meets it again).
#pragma once

#include <string>
#include <string_view>

namespace Engine {

inline constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

// Keeps `text` in the first key of the `seriesKey` series ("<key>.unreadable" for a repair) that is
// free or already holds it, and answers that key. Needs a bound store.
std::string KeepAside(std::string_view seriesKey, std::string_view text);

}  // namespace Engine
