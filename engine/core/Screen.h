// The screen facade: size, refresh rate, orientation and the target frame rate the loop honours.
#pragma once

namespace Engine {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown, AutoRotation };

struct ScreenState {
  int width = 1080;
  int height = 1920;
  int refreshRate = 60;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  int targetFrameRate = -1;  // -1: the platform's default
};

class Screen {
 public:
  static int Width();
  static int Height();
  static int RefreshRate();
  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace Engine
