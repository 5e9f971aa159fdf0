#include "engine/input/PointerScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

PointerScriptPlayer::ControlResolver& Resolver() {
  static PointerScriptPlayer::ControlResolver resolver;
  return resolver;
}

std::string StepError(const std::string& source, size_t index, const std::string& what) {
  return source + ": step " + std::to_string(index + 1) + ": " + what;
}

}  // namespace

PointerScriptParse ParsePointerScript(const std::string& text, const std::string& source) {
  PointerScriptParse result;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // nlohmann's messages carry a "[json.exception.parse_error.101] " prefix.
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    result.error = source + ": not valid JSON: " + what;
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
      parsed.kind = PointerStep::Kind::Down;
      parsed.position = Vector2((*down)[0].get<float>(), (*down)[1].get<float>());
    } else if (auto up = step.find("up"); up != step.end()) {
      if (!up->is_boolean() || !up->get<bool>()) {
        result.error = StepError(source, i, "\"up\" must be true");
        return result;
      }
      parsed.kind = PointerStep::Kind::Up;
    } else {
      const auto& tap = step["tap"];
      if (!tap.is_string() || tap.get<std::string>().find('/') == std::string::npos) {
        result.error = StepError(source, i, "\"tap\" must name a control as \"Parent/Control\"");
        return result;
      }
      parsed.kind = PointerStep::Kind::Tap;
      parsed.control = tap.get<std::string>();
    }
    if (!result.steps.empty() && parsed.t < result.steps.back().t) {
      result.error = StepError(source, i, "steps must be in order of time");
      return result;
    }
    result.steps.push_back(std::move(parsed));
  }
  return result;
}

PointerScriptParse LoadPointerScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    PointerScriptParse result;
    result.error = path + ": cannot read the script file";
    return result;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParsePointerScript(text.str(), path);
}

Vector2 ReferenceToScreen(const Vector2& reference) {
  return Vector2(reference.x * static_cast<float>(Screen::Width()) / REFERENCE_WIDTH,
                 reference.y * static_cast<float>(Screen::Height()) / REFERENCE_HEIGHT);
}

PointerScriptPlayer::PointerScriptPlayer(World& world, std::vector<PointerStep> steps)
    : _world(world), _steps(std::move(steps)) {
  _subscription = _world.BeforeInput.Subscribe([this] { BeforeInput(); });
}

PointerScriptPlayer::~PointerScriptPlayer() { _world.BeforeInput.Unsubscribe(_subscription); }

void PointerScriptPlayer::SetControlResolver(ControlResolver resolver) { Resolver() = std::move(resolver); }

bool PointerScriptPlayer::Finished() const {
  return _next >= _steps.size() && _pendingTaps.empty() && !_releaseNextFrame;
}

void PointerScriptPlayer::BeforeInput() {
  auto& input = _world.InputData();
  const double now = _world.TimeData().unscaledTime;
  if (_releaseNextFrame) {
    input.Push({PointerEvent::Kind::Up, _tapPosition});
    _releaseNextFrame = false;
    return;  // one tap's release per frame; later steps wait a frame
  }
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
      case PointerStep::Kind::Tap: _pendingTaps.push_back({step.control, now}); break;
    }
  }
  // A tap waits until its control exists (screens mount asynchronously).
  for (size_t i = 0; i < _pendingTaps.size(); ++i) {
    const auto& tap = _pendingTaps[i];
    std::optional<Vector2> position;
    if (Resolver()) position = Resolver()(tap.control);
    if (position) {
      _tapPosition = *position;
      input.Push({PointerEvent::Kind::Move, *position});
      input.Push({PointerEvent::Kind::Down, *position});
      _releaseNextFrame = true;
      _pendingTaps.erase(_pendingTaps.begin() + static_cast<long>(i));
      return;
    }
    if (now - tap.since > TAP_RETRY_SECONDS) {
      Log::Error("Script: no control \"" + tap.control + "\" appeared to tap; the step is skipped");
      _pendingTaps.erase(_pendingTaps.begin() + static_cast<long>(i));
      --i;
    }
  }
}

}  // namespace Engine
