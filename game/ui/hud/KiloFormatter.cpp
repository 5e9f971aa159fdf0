#include "game/ui/hud/KiloFormatter.h"

#include "engine/core/NumberFormat.h"

namespace Game::Scripts::Extensions {

namespace {

// Thousands grouped with "." (the grouping of the invariant culture, with "," turned into ".").
std::string Grouped(std::uint64_t magnitude) { return Engine::NumberFormat::GroupThousands(magnitude, '.'); }

// Works on the magnitude so that the most negative value of either width needs no negation of
// its own type. `wide` selects the 64-bit suffix ladder.
std::string Format(bool negative, std::uint64_t magnitude, bool wide) {
  // From -9999 to 9999 the number is written in full; beyond, the sign goes before the compact
  // form of the magnitude.
  if (magnitude <= 9999) return (negative ? "-" : "") + Grouped(magnitude);
  std::uint64_t divisor = 0;
  const char* suffix = "";
  if (magnitude <= 999999ULL) {
    divisor = 1000ULL;
    suffix = "K";
  } else if (magnitude <= 999999999ULL) {
    divisor = 1000000ULL;
    suffix = "M";
  } else if (!wide || magnitude <= 999999999999ULL) {
    divisor = 1000000000ULL;
    suffix = "B";
  } else {
    divisor = 1000000000000ULL;
    suffix = "T";
  }
  // Tenths, truncated: floor(num / divisor * 10) without leaving integers.
  const std::uint64_t tenths = magnitude / (divisor / 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return (negative ? "-" : "") + text + suffix;
}

std::uint64_t Magnitude(std::int64_t num) {
  return num < 0 ? static_cast<std::uint64_t>(-(num + 1)) + 1 : static_cast<std::uint64_t>(num);
}

}  // namespace

std::string KiloFormatter::KiloFormat(std::int32_t num) { return Format(num < 0, Magnitude(num), false); }

std::string KiloFormatter::KiloFormat(std::int64_t num) { return Format(num < 0, Magnitude(num), true); }

}  // namespace Game::Scripts::Extensions
