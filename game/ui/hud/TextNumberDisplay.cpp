/*
 * Turns an integer into label text and counts the shown number towards a new one. Setting and
 * counting both go through Show, which formats the value and writes it if the label still exists.
 * The count stores every step in _currentValue, so an interrupted count hands its last shown
 * number to the next. A format that cannot be read ends in plain digits.
 */
#include "game/ui/hud/TextNumberDisplay.h"

#include <cctype>
#include <cstdlib>
#include <set>


#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "game/ui/hud/KiloFormatter.h"

namespace Implementation {

namespace {

// A standard numeric format ("N0", "D3"); false when `pattern` is not one of those understood.
bool TryStandard(const std::string& pattern, int value, std::string& out) {
  if (pattern.empty()) {
    out = std::to_string(value);
    return true;
  }
  // Matched before the letter is upper-cased, so "k" and "K1" are refused further down.
  if (pattern == "K") {
    out = Game::Scripts::Extensions::KiloFormatter::KiloFormat(value);
    return true;
  }
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0])));
  const std::string digits = pattern.substr(1);
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  // At most two digits keeps precision within 0 to 99; -1 marks a bare letter, which keeps "N"
  // (two decimals) apart from "N0" (none).
  if (digits.size() > 2) return false;
  const int precision = digits.empty() ? -1 : std::atoi(digits.c_str());
  const long long wide = value;
  const std::string sign = wide < 0 ? "-" : "";
  // Widened before negating, because the lowest int has no positive int counterpart. The sign is
  // added last, so padding counts digits only: "D3" shows -7 as "-007".
  const unsigned long long magnitude = static_cast<unsigned long long>(wide < 0 ? -wide : wide);
  if (kind == 'N') {
    const int decimals = precision < 0 ? 2 : precision;
    out = sign + Engine::NumberFormat::GroupThousands(std::uint64_t{magnitude});
    if (decimals > 0) out += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return true;
  }
  if (kind == 'D') {
    std::string text = std::to_string(magnitude);
    if (precision > 0 && text.size() < static_cast<std::size_t>(precision))
      text.insert(0, static_cast<std::size_t>(precision) - text.size(), '0');
    out = sign + text;
    return true;
  }
  return false;
}

void WarnOnce(const std::string& format) {
  static std::set<std::string> warned;
  // A count formats at every step, so without this set one bad format would flood the log.
  if (warned.insert(format).second)
    Engine::Log::Warning("Number display: the format \"" + format + "\" is not understood; showing plain digits");
}

}  // namespace

TextNumberDisplay::~TextNumberDisplay() { _tween.Kill(); }

std::string TextNumberDisplay::FormatValue(const std::string& format, int value) {
  bool blank = true;
  for (char c : format) blank = blank && std::isspace(static_cast<unsigned char>(c));
  if (blank) return std::to_string(value);

  std::string out;
  const std::size_t open = format.find("{0");
  if (open != std::string::npos) {
    const std::size_t close = format.find('}', open);
    if (close != std::string::npos) {
      // For "Level {0:D2}" and 7, inner is ":D2", the pattern "D2" gives "07", and the result is
      // "Level 07".
      const std::string inner = format.substr(open + 2, close - open - 2);  // "" or ":N0"
      std::string number;
      if ((inner.empty() && TryStandard("", value, number)) ||
          (!inner.empty() && inner[0] == ':' && TryStandard(inner.substr(1), value, number)))
        return format.substr(0, open) + number + format.substr(close + 1);
    }
  } else if (TryStandard(format, value, out)) {
    return out;
  }
  WarnOnce(format);
  return std::to_string(value);
}

void TextNumberDisplay::InitializeValue(int value) {
  // A count left running would overwrite the new value at its next step.
  _tween.Kill();
  _currentValue = value;
  Show(value);
}

void TextNumberDisplay::UpdateValue(int value) {
  _tween.Kill();
  _tween = Engine::Tween::To<int>([this] { return _currentValue; },
                                  [this](int stepped) {
                                    _currentValue = stepped;
                                    Show(stepped);
                                  },
                                  value, COUNT_DURATION)
               .SetTarget(this, _guard);
}

void TextNumberDisplay::Show(int value) {
  if (Engine::UI::Label* label = display.Get()) label->text = FormatValue(format, value);
}

}  // namespace Implementation
