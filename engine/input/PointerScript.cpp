/*
 * Turns a JSON text into a checked list of timed pointer steps, then plays that list into a
 * world's input. Loading bounds the file size before parsing, and parsing bounds depth and step
 * count while it reads, then checks each step in turn and stops at the first error. The player
 * subscribes to the world's BeforeInput event and on each call pushes the steps that have come
 * due. Downs and ups go straight to the input, while taps pass through a waiting list until the
 * resolver finds their control, and their release is held for the next call.
 */
#include "engine/input/PointerScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// `index` counts from 0 and the message from 1, so index 0 reads as "step 1".
std::string StepError(const std::string& source, size_t index, const std::string& what) {
  return source + ": step " + std::to_string(index + 1) + ": " + what;
}

// Builds the document as the library's own reader does, and knows which step (element of the
// top-level array) it is in, so an error inside one (a number too large, say) names that step.
class StepTrackingReader {
 public:
  using Json = nlohmann::json;
  explicit StepTrackingReader(Json& doc) : _dom(doc, false) {}

  bool null() { return Scalar() && _dom.null(); }
  bool boolean(bool v) { return Scalar() && _dom.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Scalar() && _dom.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Scalar() && _dom.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& text) { return Scalar() && _dom.number_float(v, text); }
  bool string(Json::string_t& v) { return Scalar() && _dom.string(v); }
  bool binary(Json::binary_t& v) { return Scalar() && _dom.binary(v); }
  bool start_object(std::size_t n) { return Open() && _dom.start_object(n); }
  // Keys are not counted, since the object holding them was counted when it opened.
  bool key(Json::string_t& k) { return _dom.key(k); }
  bool end_object() { return Close() && _dom.end_object(); }
  bool start_array(std::size_t n) { return Open() && _dom.start_array(n); }
  bool end_array() { return Close() && _dom.end_array(); }
  // The step found is a zero-based index. With two steps begun, a bad token inside the second
  // (depth 2) gives index 1, reported as step 2; a bad token after it (depth 1) gives index 2,
  // reported as step 3. At depth 0 no step is set and the error is reported for the whole text.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    std::string what = e.what();
    // The library's messages carry a "[json.exception.parse_error.101] " prefix.
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    _error = what;
    // At the top level the failing token would have been the next step.
    if (_depth == 1) _errorStep = _steps;
    else if (_depth > 1) _errorStep = _steps - 1;
    return false;
  }

  const std::string& Error() const { return _error; }
  std::optional<std::size_t> ErrorStep() const { return _errorStep; }
  std::size_t Steps() const { return _steps; }

 private:
  // Depth 1 means directly inside the top-level container, so values nested within a step leave
  // the count alone. Returning false makes the library abandon the parse.
  bool Scalar() {
    if (_depth == 1) ++_steps;
    return _steps <= MAX_SCRIPT_STEPS;  // stop reading at once past the cap
  }
  // Counts before raising the depth, so that a step which is itself an object or array is seen at
  // depth 1.
  bool Open() {
    const bool ok = Scalar();
    if (++_depth > static_cast<int>(BoundedJson::MAX_DEPTH)) {
      _error = "nested deeper than " + std::to_string(BoundedJson::MAX_DEPTH) + " levels";
      return false;
    }
    return ok;
  }
  bool Close() {
    --_depth;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> _dom;
  int _depth = 0;
  std::size_t _steps = 0;
  std::string _error;
  std::optional<std::size_t> _errorStep;
};

// Both bounds are included; a NaN fails both comparisons and so is out of range.
bool InRange(double v, double low, double high) { return v >= low && v <= high; }

}  // namespace

// On an error the steps accepted before it stay in the result, so callers must check Ok() before
// using them.
PointerScriptParse ParsePointerScript(const std::string& text, const std::string& source) {
  PointerScriptParse result;
  nlohmann::json doc;
  StepTrackingReader reader(doc);
  // The library takes a NUL for the end of the text; what follows one would go unread.
  if (const auto nul = text.find('\0'); nul != std::string::npos) {
    result.error = source + ": not valid JSON: a NUL byte at byte " + std::to_string(nul + 1);
    return result;
  }
  const bool parsed = nlohmann::json::sax_parse(text, &reader);
  // Tested before `parsed`, because passing the cap also ends the parse with false but leaves no
  // error text to report.
  if (reader.Steps() > MAX_SCRIPT_STEPS) {
    result.error = source + ": a script has at most " + std::to_string(MAX_SCRIPT_STEPS) + " steps";
    return result;
  }
  if (!parsed) {
    result.error = reader.ErrorStep() ? StepError(source, *reader.ErrorStep(), reader.Error())
                                      : source + ": not valid JSON: " + reader.Error();
    return result;
  }
  if (!doc.is_array()) {
    result.error = source + ": a script is a JSON array of steps";
    return result;
  }
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& step = doc[i];
    if (!step.is_object()) {
      result.error = StepError(source, i, "a step is an object such as {\"t\": 1.0, \"down\": [540, 960]}");
      return result;
    }
    auto t = step.find("t");
    if (t == step.end() || !t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0) {
      result.error = StepError(source, i, "\"t\" must be a number of seconds, 0 or more");
      return result;
    }
    // Each contains() adds 0 or 1, so a step with both "down" and "up" gives 2 and one with
    // neither gives 0. Later code relies on exactly one being present.
    const int kinds = static_cast<int>(step.contains("down")) + static_cast<int>(step.contains("up")) +
                      static_cast<int>(step.contains("tap"));
    if (kinds != 1) {
      result.error = StepError(source, i, "a step has exactly one of \"down\", \"up\" or \"tap\"");
      return result;
    }
    for (auto it = step.begin(); it != step.end(); ++it) {
      if (it.key() != "t" && it.key() != "down" && it.key() != "up" && it.key() != "tap") {
        result.error = StepError(source, i, "unknown key \"" + it.key() + "\"");
        return result;
      }
    }
    PointerStep parsed;
    parsed.t = t->get<double>();
    if (auto down = step.find("down"); down != step.end()) {
      if (!down->is_array() || down->size() != 2 || !(*down)[0].is_number() || !(*down)[1].is_number()) {
        result.error = StepError(source, i, "\"down\" must be [x, y] in pixels of the 1080 x 1920 screen");
        return result;
      }
      const double x = (*down)[0].get<double>();
      const double y = (*down)[1].get<double>();
      // Checked as doubles before narrowing to float. An x of 2160 passes and 2161 is refused.
      if (!InRange(x, SCRIPT_MIN_X, SCRIPT_MAX_X) || !InRange(y, SCRIPT_MIN_Y, SCRIPT_MAX_Y)) {
        result.error = StepError(source, i,
                                 fmt::format("\"down\" [{}, {}] is too far off the 1080 x 1920 screen (x {} to {}, y {} to {})",
                                             x, y, SCRIPT_MIN_X, SCRIPT_MAX_X, SCRIPT_MIN_Y, SCRIPT_MAX_Y));
        return result;
      }
      parsed.kind = PointerStep::Kind::Down;
      parsed.position = Vector2(static_cast<float>(x), static_cast<float>(y));
    } else if (auto up = step.find("up"); up != step.end()) {
      if (!up->is_boolean() || !up->get<bool>()) {
        result.error = StepError(source, i, "\"up\" must be true");
        return result;
      }
      parsed.kind = PointerStep::Kind::Up;
    } else {
      // The count of kinds above guarantees that "tap" exists here; operator[] on a const object
      // must not be given a missing key.
      const auto& tap = step["tap"];
      if (!tap.is_string() || tap.get<std::string>().find('/') == std::string::npos) {
        result.error = StepError(source, i, "\"tap\" must name a control as \"Parent/Control\"");
        return result;
      }
      parsed.kind = PointerStep::Kind::Tap;
      parsed.control = tap.get<std::string>();
    }
    // Equal times are allowed and keep their file order. The player depends on this order, as it
    // stops at the first step that is not yet due.
    if (!result.steps.empty() && parsed.t < result.steps.back().t) {
      result.error = StepError(source, i, "steps must be in order of time");
      return result;
    }
    result.steps.push_back(std::move(parsed));
  }
  return result;
}

PointerScriptParse LoadPointerScript(const std::string& path) {
  PointerScriptParse result;
  const std::string tooLarge =
      path + ": a script file is at most " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MiB";
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    result.error = path + ": is a folder, not a script file";
    return result;
  }
  // file_size returns the largest possible value on failure, which would look like a huge file;
  // `!ec` lets that case go on to the bounded read below.
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) > MAX_SCRIPT_BYTES && !ec) {
    result.error = tooLarge;
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = path + ": cannot read the script file";
    return result;
  }
  // Devices and pipes have no size to go by: read one byte past the limit and stop there.
  std::string text(MAX_SCRIPT_BYTES + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the fail and end-of-file bits but not the bad bit, so a
  // short read is no error.
  if (in.bad()) {
    result.error = path + ": cannot read the script file";
    return result;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > MAX_SCRIPT_BYTES) {
    result.error = tooLarge;
    return result;
  }
  return ParsePointerScript(text, path);
}

// Each axis scales on its own: on a 540 x 960 screen, (540, 1200) becomes (270, 600).
Vector2 ReferenceToScreen(const Vector2& reference) {
  return Vector2(reference.x * static_cast<float>(Screen::Width()) / REFERENCE_WIDTH,
                 reference.y * static_cast<float>(Screen::Height()) / REFERENCE_HEIGHT);
}

PointerScriptPlayer::PointerScriptPlayer(World& world, std::vector<PointerStep> steps, ControlResolver resolver)
    : _world(world), _steps(std::move(steps)), _resolver(std::move(resolver)) {
  // The callback holds `this`, so the player must stay at one address until the destructor
  // unsubscribes, and the world must outlive it.
  _subscription = _world.BeforeInput.Subscribe([this] { BeforeInput(); });
}

PointerScriptPlayer::~PointerScriptPlayer() { _world.BeforeInput.Unsubscribe(_subscription); }

// A tap that timed out has left the list, so a script can be finished and failed at once; check
// Failure() as well.
bool PointerScriptPlayer::Finished() const {
  return _next >= _steps.size() && _pendingTaps.empty() && !_releaseNextFrame;
}

void PointerScriptPlayer::BeforeInput() {
  auto& input = _world.InputData();
  const double now = _world.TimeData().unscaledTime;
  // Two taps due together therefore take four frames: press, release, press, release.
  if (_releaseNextFrame) {
    input.Push({PointerEvent::Kind::Up, _tapPosition});
    _releaseNextFrame = false;
    return;  // one tap's release per frame; later steps wait a frame
  }
  // The small tolerance lets a step fire on its frame when rounding leaves the clock just short of
  // its time.
  while (_next < _steps.size() && _steps[_next].t <= now + 1e-9) {
    const PointerStep& step = _steps[_next++];
    switch (step.kind) {
      case PointerStep::Kind::Down: {
        const Vector2 p = ReferenceToScreen(step.position);
        input.Push({PointerEvent::Kind::Move, p});
        input.Push({PointerEvent::Kind::Down, p});
        break;
      }
      case PointerStep::Kind::Up: input.Push({PointerEvent::Kind::Up, input.position}); break;
      // The wait is measured from the frame that took up the step, not from the step's own time.
      case PointerStep::Kind::Tap: _pendingTaps.push_back({step.control, now}); break;
    }
  }
  // A tap waits until its control exists (screens mount asynchronously).
  for (size_t i = 0; i < _pendingTaps.size(); ++i) {
    const auto& tap = _pendingTaps[i];
    std::optional<Vector2> position;
    if (_resolver) position = _resolver(tap.control);
    if (position) {
      // Kept so that the release lands where the press did, even if the control has moved by then.
      _tapPosition = *position;
      input.Push({PointerEvent::Kind::Move, *position});
      input.Push({PointerEvent::Kind::Down, *position});
      _releaseNextFrame = true;
      _pendingTaps.erase(_pendingTaps.begin() + static_cast<long>(i));
      // One press per frame, since there is only one stored release position. Taps left in the
      // list are tried again on later frames.
      return;
    }
    if (now - tap.since > TAP_TIMEOUT_SECONDS) {
      // Only the first failure is kept. The text is built before the erase, which invalidates
      // `tap`.
      if (_failure.empty())
        _failure = fmt::format("the script's tap on \"{}\" failed: no such control appeared within {} seconds",
                               tap.control, TAP_TIMEOUT_SECONDS);
      _pendingTaps.erase(_pendingTaps.begin() + static_cast<long>(i));
      // Stays on the same index, now holding the next tap. At 0 the unsigned value wraps round and
      // the loop's increment brings it back to 0.
      --i;
    }
  }
}

}  // namespace Engine
