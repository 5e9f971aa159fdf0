// The --script file: any text either parses into steps that keep the script's limits, or is
// refused with one line naming the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/PointerScript.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Engine::PointerScriptParse parsed = Engine::ParsePointerScript(text, "script.json");
  if (!parsed.Ok()) {
    // Searching from position 0 backwards can match only at the front, so this asks for a prefix:
    // the name anywhere else in the message fails.
    KF_FUZZ_REQUIRE(parsed.error.rfind("script.json: ", 0) == 0, "the error names the file");
    KF_FUZZ_REQUIRE(parsed.error.find('\n') == std::string::npos, "the error is one line");
    return 0;
  }
  KF_FUZZ_REQUIRE(parsed.steps.size() <= Engine::MAX_SCRIPT_STEPS, "at most the step limit");
  // Equal times are allowed: steps at 0, 0.5 and 0.5 pass, while 0.5 followed by 0.4 fails.
  double last = 0;
  for (const Engine::PointerStep& step : parsed.steps) {
    // The finite test is needed beside the sign test, because infinity would pass a plain
    // comparison with 0.
    KF_FUZZ_REQUIRE(std::isfinite(step.t) && step.t >= 0, "a step's time is finite and not negative");
    KF_FUZZ_REQUIRE(step.t >= last, "steps come in order of time");
    last = step.t;
    switch (step.kind) {
      case Engine::PointerStep::Kind::Down:
        KF_FUZZ_REQUIRE(step.position.x >= Engine::SCRIPT_MIN_X && step.position.x <= Engine::SCRIPT_MAX_X &&
                            step.position.y >= Engine::SCRIPT_MIN_Y && step.position.y <= Engine::SCRIPT_MAX_Y,
                        "a press lies within a screen of the edges");
        break;
      case Engine::PointerStep::Kind::Tap:
        KF_FUZZ_REQUIRE(step.control.find('/') != std::string::npos, "a tap names Parent/Control");
        break;
      case Engine::PointerStep::Kind::Up:
        // A release has only its time checked, since nothing about its position or control is
        // required here.
        break;
    }
  }
  return 0;
}
