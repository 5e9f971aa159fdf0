// libFuzzer entry for the deep-link parser: any bytes, no crash, no exception, and a parse that
// keeps only keys it found in the link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/platform/DeepLinkParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  const auto parsed = Tarnwick::Ostravane::Production::ParseDeepLink(link);
  if (size > Tarnwick::Ostravane::Production::DEEP_LINK_MAX_BYTES && !parsed.parameters.empty()) std::abort();
  for (const auto& [key, value] : parsed.parameters)
    if (link.find(key) == std::string_view::npos || link.find(value) == std::string_view::npos) std::abort();
  return 0;
}
