/*
 * Puts the process on the classic locale and reads whole strings as dot-decimal numbers.
 */
#include "services/hub/InvariantCulture.h"

#include "engine/core/DecimalText.h"

#include <clocale>
#include <locale>

namespace Tarnwick::Ostravane::Production {

void UseInvariantCulture() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

std::optional<double> ParseInvariant(std::string_view text) {
  double value = 0;
  auto [end, ec] = Engine::NumberFormat::ParseDecimal(text.data(), text.data() + text.size(), value);
  // Text left over after the number also fails, so "1.5x" gives nullopt, not 1.5.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace Tarnwick::Ostravane::Production
