/*
 * Draws a chart with cairo and saves it as a PNG and an SVG of the same layout. WriteChart works
 * out the total height and runs Draw once per surface; Draw paints the titles and the legend, then
 * gives each panel an equal share of the height left. WriteChart and Draw must add up the space
 * above the panels in the same way, or the panels won't come out at the style's height. The cairo
 * context keeps colour, line width and path between calls, so the order of the drawing calls
 * matters.
 */
#include "app/balance/Chart.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace App::Balance {

namespace {

constexpr double TITLE_HEIGHT = 96;
constexpr double LEGEND_ROW = 34;
// These margins hold text placed by fixed offsets in DrawPanel: the panel title 24 below the top,
// the x tick numbers 18 and the x label 48 below the plot, the y label at x 28. Change them
// together.
constexpr double MARGIN_LEFT = 110, MARGIN_RIGHT = 40, PANEL_TOP = 52, PANEL_BOTTOM = 70;

// A negative alpha stands for the colour's own; bands pass theirs to be see-through.
void SetColour(cairo_t* cr, const Engine::Color& c, double alpha = -1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha < 0 ? c.a : alpha);
}

// Text whose middle height sits at y; alignX 0 starts it at x, 0.5 centres it, 1 ends it there.
void Text(cairo_t* cr, const ChartStyle& style, const std::string& text, double x, double y, double size, bool bold,
          double alignX = 0, bool vertical = false) {
  cairo_select_font_face(cr, style.font.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Save and restore keep the shift and the rotation from reaching later drawing.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (vertical) cairo_rotate(cr, -M_PI / 2);
  // cairo places text by its baseline, so the baseline goes 0.35 of the size below y to bring the
  // letters' middle near it: 5.6 for size 16. Moving back by a share of the advance does the
  // alignment.
  cairo_move_to(cr, -ext.x_advance * alignX, size * 0.35);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

// Starts inside out, so the first value added sets both ends and lo > hi means nothing was added.
// Infinite values are skipped, since one would stretch the axis without limit.
struct Range {
  double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  void Add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Empty() const { return lo > hi; }
};

// Works in three steps: find the ranges, fix the X and Y mappings from them, then draw from back
// to front. Points of a series must come in ascending x, as the gap tests and the search for stops
// rely on it.
void DrawPanel(cairo_t* cr, const ChartStyle& style, const ChartPanel& panel, double top, double height) {
  const double left = MARGIN_LEFT, right = style.width - MARGIN_RIGHT;
  const double plotTop = top + PANEL_TOP, plotBottom = top + height - PANEL_BOTTOM;
  Text(cr, style, panel.title, left, top + 24, 20, true);

  Range xr, yr;
  for (const auto& s : panel.series)
    for (const auto& p : s.points) {
      // Zero and below have no logarithm, so such a point counts for neither axis.
      if (panel.logY && p.y <= 0) continue;
      xr.Add(p.x);
      // The band's edges count too, so the band fits the plot and not just the line.
      for (double v : {p.y, p.low, p.high})
        if (!panel.logY || v > 0) yr.Add(v);
    }
  if (xr.Empty()) xr = {0, 1};
  // X divides by the width of the range; a single x of 5 becomes 5 to 6.
  if (xr.hi == xr.lo) xr.hi = xr.lo + 1;
  if (yr.Empty()) yr = panel.logY ? Range{1, 10} : Range{0, 1};
  if (!panel.logY) {
    // A linear axis takes in 0, so heights can be compared by eye, and goes lower only for
    // negative data. Data from 40 to 200 gives 0 to 200, then 0 to 210 with the 5% headroom.
    yr.lo = std::min(0.0, yr.lo);
    if (yr.hi == yr.lo) yr.hi = yr.lo + 1;
    yr.hi += (yr.hi - yr.lo) * 0.05;
  } else {
    // Widens to whole powers of ten: 30 to 450 becomes 10 to 1000. The 1e-9 lifts an exact power
    // to the next one, so data that is all 100 gives 100 to 1000 and not a range of no height.
    yr.lo = std::pow(10.0, std::floor(std::log10(yr.lo)));
    yr.hi = std::pow(10.0, std::ceil(std::log10(yr.hi) + 1e-9));
  }
  auto X = [&](double x) { return left + (x - xr.lo) / (xr.hi - xr.lo) * (right - left); };
  // t runs from 0 at the bottom to 1 at the top and is subtracted because cairo's y grows
  // downwards. On a log axis from 10 to 1000, 100 gives t = 0.5.
  auto Y = [&](double y) {
    const double t = panel.logY ? (std::log10(y) - std::log10(yr.lo)) / (std::log10(yr.hi) - std::log10(yr.lo))
                                : (y - yr.lo) / (yr.hi - yr.lo);
    return plotBottom - t * (plotBottom - plotTop);
  };

  // Plot area, grid and ticks.
  SetColour(cr, style.plotBackground);
  cairo_rectangle(cr, left, plotTop, right - left, plotBottom - plotTop);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  const auto yTicks = panel.logY ? LogTicks(yr.lo, yr.hi) : LinearTicks(yr.lo, yr.hi, 6);
  for (double v : yTicks) {
    SetColour(cr, style.grid);
    // A line one unit wide centred on a half coordinate fills one row of pixels; on a whole one it
    // would blur over two.
    cairo_move_to(cr, left, std::round(Y(v)) + 0.5);
    cairo_line_to(cr, right, std::round(Y(v)) + 0.5);
    cairo_stroke(cr);
    SetColour(cr, style.mutedText);
    Text(cr, style, TickText(v), left - 10, Y(v), 15, false, 1);
  }
  // Asks for whole steps, so x labels are whole numbers even on a short range.
  for (double v : LinearTicks(xr.lo, xr.hi, 10, true)) {
    SetColour(cr, style.grid);
    cairo_move_to(cr, std::round(X(v)) + 0.5, plotTop);
    cairo_line_to(cr, std::round(X(v)) + 0.5, plotBottom);
    cairo_stroke(cr);
    SetColour(cr, style.mutedText);
    Text(cr, style, TickText(v), X(v), plotBottom + 18, 15, false, 0.5);
  }
  SetColour(cr, style.axis);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, left, plotTop);
  cairo_line_to(cr, left, plotBottom);
  cairo_line_to(cr, right, plotBottom);
  cairo_stroke(cr);
  SetColour(cr, style.text);
  Text(cr, style, panel.xLabel, (left + right) / 2, plotBottom + 48, 16, false, 0.5);
  Text(cr, style, panel.yLabel, 28, (plotTop + plotBottom) / 2, 16, false, 0.5, true);

  // Bands first, then lines over every band.
  cairo_save(cr);
  // Keeps bands, lines and marks inside the plot area until the restore at the end of the panel.
  cairo_rectangle(cr, left, plotTop, right - left, plotBottom - plotTop);
  cairo_clip(cr);
  // A band needs all three values on a log axis, while the line needs only y: a point whose low is
  // 0 keeps its line but breaks the band.
  auto usable = [&](const ChartPoint& p) { return !panel.logY || (p.y > 0 && p.low > 0 && p.high > 0); };
  for (const auto& s : panel.series) {
    std::vector<ChartPoint> run;
    // Fills one unbroken stretch: along the highs from left to right, back along the lows, then
    // closed. Fewer than two points enclose no area and are just dropped.
    auto flush = [&] {
      if (run.size() >= 2) {
        cairo_move_to(cr, X(run[0].x), Y(run[0].high));
        for (const auto& p : run) cairo_line_to(cr, X(p.x), Y(p.high));
        for (auto it = run.rbegin(); it != run.rend(); ++it) cairo_line_to(cr, X(it->x), Y(it->low));
        cairo_close_path(cr);
        SetColour(cr, s.colour, style.bandAlpha);
        cairo_fill(cr);
      }
      run.clear();
    };
    for (size_t i = 0; i < s.points.size(); ++i) {
      const auto& p = s.points[i];
      // A step of more than 1 in x is a gap and isn't bridged: points at 1, 2, 3, 6, 7 make one
      // band from 1 to 3 and another from 6 to 7. The flush comes before the push, so the point
      // after a gap starts the new stretch.
      if (!usable(p) || (!run.empty() && p.x - run.back().x > 1.0 + 1e-9)) flush();
      if (usable(p)) run.push_back(p);
    }
    // The last stretch has no later point to end it.
    flush();
  }
  cairo_set_line_width(cr, style.lineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const auto& s : panel.series) {
    SetColour(cr, s.colour);
    bool open = false;
    double lastX = 0;
    for (const auto& p : s.points) {
      // Lifts the pen, so the next point that can be drawn starts a new piece of line.
      if (panel.logY && p.y <= 0) {
        open = false;
        continue;
      }
      // Uses the same gap rule as the bands, so line and band break at the same gaps in x.
      if (open && p.x - lastX <= 1.0 + 1e-9) cairo_line_to(cr, X(p.x), Y(p.y));
      else cairo_move_to(cr, X(p.x), Y(p.y));
      open = true;
      lastX = p.x;
    }
    cairo_stroke(cr);
    // Runs that stopped early: a cross where the line ends for each, one label by the last.
    const double lastStop = s.stops.empty() ? 0 : *std::max_element(s.stops.begin(), s.stops.end());
    // Several runs can share the last stop; this keeps the label from being printed over itself.
    bool labelled = false;
    for (double stop : s.stops) {
      // Searching from the end finds the last point at or before the stop. With points 1 to 5, a
      // stop of 7 is marked at 5 and a stop of 3 on the line at 3; a stop before the first point
      // gets no cross.
      const auto at = std::find_if(s.points.rbegin(), s.points.rend(), [&](const ChartPoint& p) { return p.x <= stop; });
      if (at == s.points.rend() || (panel.logY && at->y <= 0)) continue;
      const double cx = X(at->x), cy = Y(at->y);
      cairo_set_line_width(cr, 3);
      cairo_move_to(cr, cx - 7, cy - 7);
      cairo_line_to(cr, cx + 7, cy + 7);
      cairo_move_to(cr, cx - 7, cy + 7);
      cairo_line_to(cr, cx + 7, cy - 7);
      cairo_stroke(cr);
      if (stop == lastStop && !labelled) {
        Text(cr, style, s.stopLabel, cx + 12, cy - 12, 14, true);
        labelled = true;
      }
      // Put back for the next series, whose line is stroked without setting the width again.
      cairo_set_line_width(cr, style.lineWidth);
    }
    // A series of one point still shows.
    if (s.points.size() == 1 && usable(s.points[0])) {
      // cairo strokes nothing for a lone move_to, hence the filled dot.
      cairo_arc(cr, X(s.points[0].x), Y(s.points[0].y), 4, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// Entries are joined by label in order of first appearance, so a series shown in several panels
// gets one swatch, in the colour of its first use.
std::vector<std::pair<std::string, Engine::Color>> LegendOf(const Chart& chart) {
  std::vector<std::pair<std::string, Engine::Color>> entries;
  for (const auto& panel : chart.panels)
    for (const auto& s : panel.series)
      if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == s.label; }))
        entries.emplace_back(s.label, s.colour);
  return entries;
}

// Every legend column is as wide as the longest label, so no label runs into the next swatch.
double LegendColumn(const Chart& chart, const ChartStyle& style) {
  // Text can be measured only through a context, so a one-pixel image supplies one. Font and size
  // must match those Draw uses for the legend.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  cairo_select_font_face(cr, style.font.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 16);
  double widest = 0;
  for (const auto& entry : LegendOf(chart)) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, entry.first.c_str(), &ext);
    widest = std::max(widest, ext.x_advance);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  // 44 is the distance from the swatch's start to its label, as in Draw, and 36 the space after
  // it: a widest label of 100 gives columns of 180.
  return widest + 44 + 36;
}

size_t LegendPerRow(const Chart& chart, const ChartStyle& style) {
  // At least one, even if a label is wider than the chart; LegendRows divides by this. With a
  // width of 1200 and columns of 180, 1050 / 180 gives 5.
  return std::max<size_t>(1, static_cast<size_t>((style.width - MARGIN_LEFT - MARGIN_RIGHT) / LegendColumn(chart, style)));
}

int LegendRows(const Chart& chart, const ChartStyle& style) {
  const size_t perRow = LegendPerRow(chart, style);
  // Division rounded up: 7 entries at 5 per row make 2 rows, and no entries make none.
  return static_cast<int>((LegendOf(chart).size() + perRow - 1) / perRow);
}

void Draw(cairo_t* cr, const Chart& chart, const ChartStyle& style, double height) {
  SetColour(cr, style.background);
  cairo_paint(cr);
  SetColour(cr, style.text);
  Text(cr, style, chart.title, MARGIN_LEFT, 36, 26, true);
  SetColour(cr, style.mutedText);
  Text(cr, style, chart.subtitle, MARGIN_LEFT, 68, 16, false);

  // The legend sits under the title, one swatch per series label.
  const auto legend = LegendOf(chart);
  const size_t perRow = LegendPerRow(chart, style);
  const double column = LegendColumn(chart, style);
  for (size_t i = 0; i < legend.size(); ++i) {
    // The remainder picks the column and the quotient the row: at 5 per row, entry 6 lands in the
    // second column of the second row.
    const double x = MARGIN_LEFT + static_cast<double>(i % perRow) * column;
    const double y = TITLE_HEIGHT + static_cast<double>(i / perRow) * LEGEND_ROW + LEGEND_ROW / 2;
    SetColour(cr, legend[i].second);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 34, y);
    cairo_stroke(cr);
    SetColour(cr, style.text);
    Text(cr, style, legend[i].first, x + 44, y, 16, false);
  }
  // The same sum as at the start of WriteChart; a change to one needs the other.
  const double panelsTop = TITLE_HEIGHT + LegendRows(chart, style) * LEGEND_ROW + 10;
  const double panelHeight = (height - panelsTop) / static_cast<double>(std::max<size_t>(1, chart.panels.size()));
  for (size_t i = 0; i < chart.panels.size(); ++i)
    DrawPanel(cr, style, chart.panels[i], panelsTop + panelHeight * static_cast<double>(i), panelHeight);
}

}  // namespace

// Rounds the raw spacing up to 1, 2, 5 or 10 times a power of ten, so there may be fewer ticks
// than wanted. 0 to 210 with 6 wanted gives a raw 35, a step of 50 and the ticks 0, 50, 100, 150,
// 200.
std::vector<double> LinearTicks(double lo, double hi, int wanted, bool whole) {
  std::vector<double> ticks;
  // Without a real range the logarithm below has nothing to work on, so lo is the single tick.
  if (!(hi > lo) || wanted < 1) return {lo};
  const double raw = (hi - lo) / wanted;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * magnitude) {
      step = m * magnitude;
      break;
    }
  // For 1 to 4 with 10 wanted the step would be 0.5; it becomes 1, giving 1, 2, 3, 4.
  if (whole) step = std::max(1.0, std::round(step));
  // The small tolerances keep a first or last tick that rounding error would push just outside,
  // and the next line turns a near-zero remainder into a plain 0.
  for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step)
    ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
  return ticks;
}

// Up to four decades get ticks at 1, 2 and 5 times each power of ten, wider ranges just the
// powers. 10 to 1000 gives 10, 20, 50, 100, 200, 500, 1000. A range that isn't positive and rising
// gives none.
std::vector<double> LogTicks(double lo, double hi) {
  std::vector<double> ticks;
  if (!(lo > 0) || !(hi > lo)) return ticks;
  const int first = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
  const int last = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
  const bool decadesOnly = last - first > 4;
  for (int e = first; e <= last; ++e)
    for (double m : decadesOnly ? std::vector<double>{1} : std::vector<double>{1, 2, 5}) {
      const double v = m * std::pow(10.0, e);
      // The loop covers whole decades, so it also makes values outside the range, such as 2000
      // above, which are dropped here.
      if (v >= lo * (1 - 1e-9) && v <= hi * (1 + 1e-9)) ticks.push_back(v);
    }
  return ticks;
}

// The unit is chosen by size without sign, so negatives shorten too: 1500 reads "1.5k", -2000
// "-2k". Below 1, one decimal would lose too much, so 0.25 goes through %g.
std::string TickText(double value) {
  char text[32];
  const double a = std::abs(value);
  auto trimmed = [&](double v, const char* unit) {
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.size() > 2 && s.substr(s.size() - 2) == ".0") s.resize(s.size() - 2);
    return s + unit;
  };
  if (a >= 1e9) return trimmed(value / 1e9, "G");
  if (a >= 1e6) return trimmed(value / 1e6, "M");
  if (a >= 1e3) return trimmed(value / 1e3, "k");
  if (a >= 1 || a == 0) return trimmed(value, "");
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool WriteChart(const Chart& chart, const ChartStyle& style, const std::filesystem::path& file, std::string* error) {
  const double height = TITLE_HEIGHT + LegendRows(chart, style) * LEGEND_ROW + 10 +
                        style.panelHeight * static_cast<double>(std::max<size_t>(1, chart.panels.size()));
  // Both names come from `file` with its extension replaced, so whatever follows the last dot of
  // its name is lost.
  const std::filesystem::path png = std::filesystem::path(file).replace_extension(".png");
  const std::filesystem::path svg = std::filesystem::path(file).replace_extension(".svg");

  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, style.width, static_cast<int>(height));
  cairo_t* cr = cairo_create(image);
  Draw(cr, chart, style, height);
  cairo_destroy(cr);
  // A surface that couldn't be created reports its error here as well. The status is kept before
  // the surface is destroyed, and a failure returns before the SVG is begun.
  const cairo_status_t pngStatus = cairo_surface_write_to_png(image, png.c_str());
  cairo_surface_destroy(image);
  if (pngStatus != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + png.string() + ": " + cairo_status_to_string(pngStatus);
    return false;
  }

  cairo_surface_t* vector = cairo_svg_surface_create(svg.c_str(), style.width, height);
  cr = cairo_create(vector);
  Draw(cr, chart, style, height);
  cairo_destroy(cr);
  // Finishing writes out the rest of the SVG, so its status must be read after this and before the
  // surface is destroyed. If it fails, the PNG already written stays.
  cairo_surface_finish(vector);
  const cairo_status_t svgStatus = cairo_surface_status(vector);
  cairo_surface_destroy(vector);
  if (svgStatus != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + svg.string() + ": " + cairo_status_to_string(svgStatus);
    return false;
  }
  return true;
}

}  // namespace App::Balance
