// `ketterfall --screenshot`: the real game drawn offscreen (no display needed), saved as a PNG at
// the moment asked for, and the run ends there.
#include <gtest/gtest.h>

#include <set>

#include <stb_image.h>

#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

// Takes screenshots with the real program, loads the PNGs back and checks their size, that they
// are not blank, and how far two of them differ. Shoot runs the program and notes in `skipped`
// when it found no OpenGL; a test looks at that flag after its first shot and before it trusts the
// status. Load turns the file into plain RGB bytes, on which DistinctColours and MeanDifference
// work.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::size_t DistinctColours() const {
    std::set<int> colours;
    // Looks at every seventh pixel (a step of 21 bytes), which is plenty to tell a drawn picture
    // from a blank one: 74058 samples for 540x960. The three bytes are packed into one int so that
    // the set can compare colours.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3 * 7) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return colours.size();
  }
};

Picture Load(const std::filesystem::path& file) {
  Picture p;
  int channels = 0;
  // The final 3 asks for RGB whatever channels the file has, so the buffer is always width *
  // height * 3 bytes. A file that cannot be read gives null and leaves `rgb` empty.
  unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

double MeanDifference(const Picture& a, const Picture& b) {
  // 255 is the largest mean possible, so a missing picture or one of another size fails the check
  // that two pictures are the same.
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

class ScreenshotCommand : public ::testing::Test {
 protected:
  void SetUp() override { folder = FreshFolder("screenshot"); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A screenshot run of the first level on a fresh data folder; skips when GL is missing.
  ProgramResult Shoot(const std::string& name, std::vector<std::string> extra) {
    // The data folder is named after the picture, so a second shot in the same test does not go on
    // from the first one's saved game.
    std::vector<std::string> args{"--screenshot", (folder / name).string(), "--data-dir", (folder / ("data-" + name)).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    ProgramResult r = RunProgram(args, folder);
    if (r.err.find("no OpenGL") != std::string::npos || r.err.find("SDL video could not start") != std::string::npos) {
      std::fprintf(stderr, "\n*** NO OPENGL CONTEXT for the program: screenshots are NOT checked ***\n%s\n", r.err.c_str());
      // GTEST_SKIP returns only from the function it stands in, so the test itself has to skip,
      // and this flag tells it to.
      skipped = true;
    }
    return r;
  }

  std::filesystem::path folder;
  bool skipped = false;
};

TEST_F(ScreenshotCommand, SavesAPortraitPictureOfTheGameAndEnds) {
  const ProgramResult r = Shoot("first.png", {"--screenshot-at", "0.5"});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  ASSERT_EQ(r.status, 0) << r.err;
  const Picture p = Load(folder / "first.png");
  EXPECT_EQ(p.width, 540);
  EXPECT_EQ(p.height, 960);
  EXPECT_GT(p.DistinctColours(), 50u) << "the screenshot is blank";
}

TEST_F(ScreenshotCommand, TakesTheSizeAskedForAndKeepsThePicturePortrait) {
  const ProgramResult big = Shoot("big.png", {"--screenshot-at", "0.2", "--size", "720x1280"});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  ASSERT_EQ(big.status, 0) << big.err;
  const Picture p = Load(folder / "big.png");
  EXPECT_EQ(p.width, 720);
  EXPECT_EQ(p.height, 1280);
  // A square window would show the portrait picture between bars: the picture is what is saved.
  ASSERT_EQ(Shoot("square.png", {"--screenshot-at", "0.2", "--size", "800x800"}).status, 0);
  const Picture square = Load(folder / "square.png");
  EXPECT_EQ(square.height, 800);
  // The portrait shape is 540:960, so a height of 800 gives a width of 800 * 540 / 960 = 450.
  EXPECT_EQ(square.width, 450);
}

TEST_F(ScreenshotCommand, DifferentMomentsOfTheLevelGiveDifferentPictures) {
  const ProgramResult early = Shoot("early.png", {"--screenshot-at", "0.3"});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  ASSERT_EQ(early.status, 0) << early.err;
  ASSERT_EQ(Shoot("late.png", {"--screenshot-at", "4"}).status, 0);
  ASSERT_EQ(Shoot("early-again.png", {"--screenshot-at", "0.3"}).status, 0);
  const Picture a = Load(folder / "early.png"), b = Load(folder / "late.png"), again = Load(folder / "early-again.png");
  // The limits are mean differences per colour byte, on a scale of 0 to 255.
  EXPECT_GT(MeanDifference(a, b), 2.0);
  // Runs are deterministic: the same moment is the same picture.
  EXPECT_LT(MeanDifference(a, again), 0.5);
}

TEST_F(ScreenshotCommand, FailsWhenTheRunEndsBeforeThePictureIsDue) {
  // Three frames are over long before the fifth second, so the run ends with no picture due.
  const ProgramResult r = Shoot("never.png", {"--screenshot-at", "5", "--frames", "3"});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no screenshot was taken"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "never.png"));
  // "12" is not of the form 720x1280, so this is an argument error, status 2, unlike the run above
  // that started and failed with 1.
  const ProgramResult bad = RunProgram({"--screenshot", (folder / "x.png").string(), "--size", "12"}, folder);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--size"), std::string::npos);
}

}  // namespace
}  // namespace App::Testing
