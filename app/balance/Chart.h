// Line charts drawn with cairo, to PNG and SVG from one drawing: a title, one or more panels
// stacked top to bottom (each with its own title, axes, units and grid), and one legend for all.
// Knows nothing about the game; BalanceCharts decides what is drawn.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace App::Balance {

struct ChartStyle {
  int width = 1200;
  int panelHeight = 520;
  Engine::Color background{1, 1, 1, 1}, plotBackground{0.97f, 0.97f, 0.98f, 1}, grid{0.87f, 0.88f, 0.9f, 1};
  Engine::Color axis{0.19f, 0.2f, 0.25f, 1}, text{0.11f, 0.13f, 0.16f, 1}, mutedText{0.36f, 0.39f, 0.44f, 1};
  double lineWidth = 2.5;
  double bandAlpha = 0.16;
  std::string font = "DejaVu Sans";
};

struct ChartPoint {
  double x = 0, y = 0;
  double low = 0, high = 0;  // the band around the line at x (equal to y for none)
};

struct ChartSeries {
  std::string label;
  Engine::Color colour;
  std::vector<ChartPoint> points;  // by increasing x; a gap in x is drawn as a gap
  // Where a run of this series stopped early: a cross on the line at that x, labelled.
  std::vector<double> stops;
  std::string stopLabel = "stopped";
};

struct ChartPanel {
  std::string title;
  std::string xLabel, yLabel;  // with units: "Level index", "Money (coins)"
  bool logY = false;           // values of 0 or less are left out on a log axis
  std::vector<ChartSeries> series;
};

struct Chart {
  std::string title;
  std::string subtitle;  // one line under the title: what the lines and bands are
  std::vector<ChartPanel> panels;
};

// Writes `file`.png and `file`.svg (the extension of `file` is replaced); false with `error`.
bool WriteChart(const Chart& chart, const ChartStyle& style, const std::filesystem::path& file, std::string* error);

// Tick values for an axis from lo to hi: "nice" steps (1, 2, 5 x 10^k) for a linear axis, and
// 1, 2, 5 x 10^k (or decades only when they are many) for a log axis.
// `whole` keeps the step at 1 or more (level indices have no halves).
std::vector<double> LinearTicks(double lo, double hi, int wanted, bool whole = false);
std::vector<double> LogTicks(double lo, double hi);
// A tick's text: 1200 -> "1.2k", 3000000 -> "3M", 0.5 -> "0.5".
std::string TickText(double value);

}  // namespace App::Balance
