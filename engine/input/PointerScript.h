// Scripted pointer input: steps at set times of unscaled time, fed through the same pointer path
// as a mouse or a touch. The `--script` file of the program and the autoplay player use it.
//
//   [{"t": 0.5, "down": [540, 1200]}, {"t": 3.0, "up": true}, {"t": 9, "tap": "GameOverPanel/Collect"}]
//
// Positions are pixels of the 1080 × 1920 reference screen; a tap presses the centre of the named
// control in one frame and releases it in the next.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

class World;

struct PointerStep {
  enum class Kind { Down, Up, Tap };
  double t = 0;
  Kind kind = Kind::Down;
  Vector2 position{0, 0};  // reference-screen pixels, for Down
  std::string control;     // "Parent/Control", for Tap
};

struct PointerScriptParse {
  std::vector<PointerStep> steps;
  std::string error;  // one line naming the problem; empty when the script is valid
  bool Ok() const { return error.empty(); }
};

inline constexpr float REFERENCE_WIDTH = 1080.0f;
inline constexpr float REFERENCE_HEIGHT = 1920.0f;

// What a script may hold. A position may lie off the screen, by up to one screen's width or
// height beyond each edge (a drag that leaves the screen), but no further.
inline constexpr double SCRIPT_MIN_X = -REFERENCE_WIDTH, SCRIPT_MAX_X = 2.0 * REFERENCE_WIDTH;
inline constexpr double SCRIPT_MIN_Y = -REFERENCE_HEIGHT, SCRIPT_MAX_Y = 2.0 * REFERENCE_HEIGHT;
inline constexpr std::size_t MAX_SCRIPT_BYTES = 4u << 20;  // 4 MiB
inline constexpr std::size_t MAX_SCRIPT_STEPS = 100000;

// Parses a script's text; `source` names it in error messages (usually the file's path).
PointerScriptParse ParsePointerScript(const std::string& text, const std::string& source);
// Reads at most MAX_SCRIPT_BYTES: a larger file (or an endless one such as a device) is refused
// without being read whole.
PointerScriptParse LoadPointerScript(const std::string& path);

// Converts reference-screen pixels to the current screen's pixels.
Vector2 ReferenceToScreen(const Vector2& reference);

class PointerScriptPlayer {
 public:
  // Finds the screen position (real pixels) of a control named "Parent/Control".
  using ControlResolver = std::function<std::optional<Vector2>(const std::string& control)>;
  // How long, in unscaled seconds, a tap waits for its control to appear before the script fails.
  static constexpr double TAP_TIMEOUT_SECONDS = 10.0;

  // `resolver` finds the controls the taps name (the UI layer supplies one); without one no tap
  // ever finds its control.
  PointerScriptPlayer(World& world, std::vector<PointerStep> steps, ControlResolver resolver = {});
  ~PointerScriptPlayer();
  PointerScriptPlayer(const PointerScriptPlayer&) = delete;
  PointerScriptPlayer& operator=(const PointerScriptPlayer&) = delete;

  bool Finished() const;
  // Empty while the script can go on; once a tap's control never appeared, says which (the run
  // then fails).
  const std::string& Failure() const { return _failure; }

 private:
  void BeforeInput();

  World& _world;
  std::vector<PointerStep> _steps;
  ControlResolver _resolver;
  size_t _next = 0;
  struct PendingTap {
    std::string control;
    double since = 0;
  };
  std::vector<PendingTap> _pendingTaps;
  std::string _failure;
  bool _releaseNextFrame = false;
  Vector2 _tapPosition{0, 0};
  SubscriptionId _subscription = NO_SUBSCRIPTION;
};

}  // namespace Engine
