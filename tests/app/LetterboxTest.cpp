// The 9:16 picture inside windows of any shape, and window points mapped into its pixels.
#include <gtest/gtest.h>

#include "app/Letterbox.h"

namespace App {
namespace {

using Engine::Render::PixelRect;
using Engine::Vector2;

TEST(Letterbox, FitsTheLargestPortraitPictureCentredInTheWindow) {
  struct Case {
    int w, h;
    PixelRect expected;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},       // exactly portrait: no bars
      {1080, 1920, {0, 0, 1080, 1920}},
      {1000, 960, {230, 0, 540, 960}},    // too wide: bars left and right
      {1001, 960, {230, 0, 540, 960}},    // the odd pixel goes to the right bar
      {540, 1200, {0, 120, 540, 960}},    // too tall: bars below and above
      {541, 960, {0, 0, 540, 960}},
      {1920, 1080, {656, 0, 608, 1080}},  // landscape screen: 1080 * 9 / 16 = 607.5, rounded
      {10, 10, {2, 0, 6, 10}},
  };
  for (const Case& c : cases) {
    const PixelRect r = LetterboxViewport(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
    EXPECT_EQ(r.height, c.expected.height) << c.w << "x" << c.h;
    EXPECT_LE(r.x + r.width, c.w);
    EXPECT_LE(r.y + r.height, c.h);
  }
  const PixelRect none = LetterboxViewport(0, 100);
  EXPECT_EQ(none.width, 0);
}

TEST(Letterbox, MapsWindowPointsIntoThePictureAndClampsTheBars) {
  // A 1000 x 960 window: the picture is 540 x 960 from x 230.
  const PixelRect viewport = LetterboxViewport(1000, 960);
  EXPECT_EQ(WindowToScreen({230, 0}, 1.0f, 960, viewport), Vector2(0, 0));
  EXPECT_EQ(WindowToScreen({500, 480}, 1.0f, 960, viewport), Vector2(270, 480));
  EXPECT_EQ(WindowToScreen({10, 100}, 1.0f, 960, viewport), Vector2(0, 100)) << "left bar";
  EXPECT_EQ(WindowToScreen({990, 1000}, 1.0f, 960, viewport), Vector2(540, 960)) << "right bar, below";

  // Bars above and below: y is counted from the picture's top edge, not the window's.
  const PixelRect tall = LetterboxViewport(540, 1200);
  EXPECT_EQ(WindowToScreen({270, 120}, 1.0f, 1200, tall), Vector2(270, 0));
  EXPECT_EQ(WindowToScreen({270, 1079}, 1.0f, 1200, tall), Vector2(270, 959));

  // A high-density screen: twice the pixels per window point.
  const PixelRect dense = LetterboxViewport(1080, 1920);
  EXPECT_EQ(WindowToScreen({270, 480}, 2.0f, 1920, dense), Vector2(540, 960));
}

}  // namespace
}  // namespace App
