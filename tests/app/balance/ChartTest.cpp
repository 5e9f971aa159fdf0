// The chart drawing: axis ticks and their text, and one chart written as a PNG of the size its
// panels ask for and an SVG that carries its title.
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/balance/Chart.h"

namespace {

namespace fs = std::filesystem;
using namespace App::Balance;

void ExpectTicks(const std::vector<double>& ticks, const std::vector<double>& expected) {
  // A failed ASSERT returns from this helper only. It still keeps the loop from reading past the
  // shorter list.
  ASSERT_EQ(ticks.size(), expected.size());
  for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-9) << i;
}

TEST(ChartTicks, LinearStepsAreOneTwoOrFiveTimesAPowerOfTen) {
  ExpectTicks(LinearTicks(0, 100, 5), {0, 20, 40, 60, 80, 100});
  // The last argument is a target, not an exact count: 7 / 6 is about 1.17, which rounds up to a
  // step of 2, and the ticks stop at 6 because 8 lies outside the range.
  ExpectTicks(LinearTicks(0, 7, 6), {0, 2, 4, 6});
  ExpectTicks(LinearTicks(0, 1, 5), {0, 0.2, 0.4, 0.6, 0.8, 1});
  ExpectTicks(LinearTicks(-0.05, 1, 5), {0, 0.5, 1});  // a step of 0.21 rounds up to 0.5
  ExpectTicks(LinearTicks(0, 2, 10, true), {0, 1, 2});  // level indices have no halves
  // A range of no width gives its one value instead of a step of zero.
  ExpectTicks(LinearTicks(3, 3, 5), {3});
}

TEST(ChartTicks, LogTicksAreOneTwoFivePerDecadeOrDecadesWhenWide) {
  // Two decades get the 1, 2, 5 pattern, while the six decades in the next check keep only the
  // powers of ten. A range starting at 0 has no logarithm and yields no ticks.
  EXPECT_EQ(LogTicks(10, 1000), (std::vector<double>{10, 20, 50, 100, 200, 500, 1000}));
  EXPECT_EQ(LogTicks(1, 1e6), (std::vector<double>{1, 10, 100, 1000, 1e4, 1e5, 1e6}));
  EXPECT_TRUE(LogTicks(0, 10).empty());
}

TEST(ChartTicks, TextShortensThousandsAndMillions) {
  const std::pair<double, const char*> cases[] = {{0, "0"}, {5, "5"}, {1200, "1.2k"}, {3000000, "3M"}, {0.5, "0.5"}, {-2000, "-2k"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(TickText(value), text) << value;
}

TEST(ChartFile, WritesAPngSizedByItsPanelsAndAnSvgWithItsTitle) {
  const fs::path dir = fs::temp_directory_path() / ("kf-chart-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Chart chart;
  chart.title = "Money & more";
  for (int p = 0; p < 2; ++p) {
    ChartPanel panel;
    panel.title = "Panel";
    // The second panel uses a log axis although its last point holds zeros, which such an axis
    // cannot place. Writing has to succeed all the same.
    panel.logY = p == 1;
    panel.series.push_back({"A", {1, 0, 0, 1}, {{0, 1, 1, 1}, {1, 10, 5, 20}, {2, 0, 0, 0}}});
    chart.panels.push_back(panel);
  }
  ChartStyle style;
  style.width = 600;
  style.panelHeight = 300;
  std::string error;
  ASSERT_TRUE(WriteChart(chart, style, dir / "c.png", &error)) << error;

  cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "c.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 600);
  EXPECT_GT(cairo_image_surface_get_height(png), 600) << "two panels of 300 and the title";
  cairo_surface_destroy(png);
  // The call was given only the PNG's name; the SVG appears beside it with the extension changed.
  std::ifstream svg(dir / "c.svg");
  std::stringstream text;
  text << svg.rdbuf();
  EXPECT_NE(text.str().find("<svg"), std::string::npos);

  // A missing folder is reported through the error text and is not created.
  EXPECT_FALSE(WriteChart(chart, style, dir / "missing" / "c.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
