/*
 * Turns merged run data into charts on disk. WriteCharts reads the style once, then takes the
 * names from ChartFiles one by one, lets BuildChart make the chart for each and hands it to
 * WriteChart. BuildChart picks panels by name and supplies each with a small function that reads
 * one value from a LevelRow; PanelOf and SeriesOf apply that function to each policy, so a new
 * chart needs an entry in ChartFiles and a matching branch in BuildChart.
 */
#include "app/balance/BalanceCharts.h"

#include "app/balance/BalanceStats.h"
#include "engine/assets/ContentData.h"

namespace App::Balance {

namespace {

using Value = std::function<std::optional<double>(const LevelRow&)>;

// Makes one policy's line and band. SpreadByLevel reduces the runs to a mean, minimum and maximum
// per level, which become the points, while the early stops are gathered separately from the run
// outcomes. A run that ended early without a completed level adds no stop, as it has no level
// index to place one at.
ChartSeries SeriesOf(const PolicyResult& policy, const Value& value) {
  ChartSeries s;
  s.label = policy.policy.label;
  s.colour = policy.policy.colour;
  // A run that hung or failed ends where its last level was played.
  int watchdogs = 0;
  for (const RunResult& run : policy.runs)
    if (run.outcome.end != WorkerEnd::Finished && !run.levels.empty()) {
      s.stops.push_back(run.levels.back().index);
      watchdogs += run.outcome.end == WorkerEnd::Watchdog;
    }
  // The watchdog wording is used only when it holds for each counted stop: three stops that were
  // all watchdogs read "3 runs hung (watchdog)", but two watchdogs and one failure read "3 runs
  // stopped".
  if (!s.stops.empty())
    s.stopLabel = std::to_string(s.stops.size()) + (s.stops.size() == 1 ? " run " : " runs ") +
                  (watchdogs == static_cast<int>(s.stops.size()) ? "hung (watchdog)" : "stopped");
  for (const LevelSpread& l : SpreadByLevel(policy, value))
    s.points.push_back({static_cast<double>(l.index), l.mean, l.min, l.max});
  return s;
}

ChartPanel PanelOf(const BalanceData& data, std::string title, std::string yLabel, bool logY, const Value& value) {
  ChartPanel panel;
  panel.title = std::move(title);
  panel.xLabel = "Level index (0 = the first level of a fresh install)";
  panel.yLabel = std::move(yLabel);
  panel.logY = logY;
  for (const PolicyResult& p : data.policies) panel.series.push_back(SeriesOf(p, value));
  return panel;
}

// Pairs an upgrade's display name with pointers to its two members in UpgradeState, so that one
// loop in BuildChart can serve all the upgrades. The table order is the panel order.
struct UpgradeField {
  const char* name;
  int UpgradeState::*level;
  int UpgradeState::*cost;
};
const UpgradeField UPGRADES[] = {{"Height", &UpgradeState::heightLevel, &UpgradeState::heightCost},
                                 {"Helmet", &UpgradeState::helmetLevel, &UpgradeState::helmetCost},
                                 {"Earning", &UpgradeState::earningLevel, &UpgradeState::earningCost}};

// Policies may hold different numbers of runs, so the largest number is the one quoted. With no
// policies or no runs the count stays 0 and the text is the single-run one.
std::string RunsText(const BalanceData& data) {
  size_t runs = 0;
  for (const auto& p : data.policies) runs = std::max(runs, p.runs.size());
  return runs > 1 ? "Lines: mean over " + std::to_string(runs) + " seeds; bands: lowest to highest run." : "One run per policy.";
}

}  // namespace

std::vector<ChartFile> ChartFiles() {
  return {
      {"money", "Money owned after each level", "Money in the wallet once the level's game-over panel paid out. A policy that spends keeps little; the curve shows whether its income outruns buying nothing."},
      {"earnings", "Money earned in each level", "What each level paid (rolls and broken obstacles). A flat stretch is where the economy stalls."},
      {"upgrades", "Upgrade levels over levels", "The levels of each upgrade a level was played with."},
      {"prices", "Upgrade prices over levels", "The price of each next upgrade level: Height grows by a flat step, Helmet and Earning by a growing one."},
      {"afford", "Levels of play to afford each next upgrade", "The next upgrade's price divided by what the level paid: how many such levels a player needs to buy it. Rising lines are waits that grow."},
  };
}

// An unknown name matches neither a title nor a branch, so the result has the subtitle but no
// title and no panels.
Chart BuildChart(const std::string& name, const BalanceData& data) {
  Chart chart;
  for (const ChartFile& f : ChartFiles())
    if (f.name == name) chart.title = f.title;
  chart.subtitle = RunsText(data);
  if (name == "money") {
    chart.panels.push_back(PanelOf(data, "After the level's payout (log scale)", "Money owned (coins)", true,
                                   [](const LevelRow& r) -> std::optional<double> {
                                     // A level without a recorded balance yields no value.
                                     // Returning 0 instead would pull the mean and the band down
                                     // as if the player were broke.
                                     if (!r.moneyAfter) return std::nullopt;
                                     return *r.moneyAfter;
                                   }));
  } else if (name == "earnings") {
    chart.panels.push_back(PanelOf(data, "Paid for rolls and obstacles (log scale)", "Money earned (coins per level)", true,
                                   [](const LevelRow& r) -> std::optional<double> { return r.moneyEarned; }));
  } else if (name == "upgrades" || name == "prices" || name == "afford") {
    for (const UpgradeField& u : UPGRADES) {
      if (name == "upgrades")
        chart.panels.push_back(PanelOf(data, std::string(u.name), std::string(u.name) + " level (levels bought)", false,
                                       [u](const LevelRow& r) -> std::optional<double> { return r.upgrades.*u.level; }));
      else if (name == "prices")
        chart.panels.push_back(PanelOf(data, std::string(u.name), "Next " + std::string(u.name) + " price (coins)", false,
                                       [u](const LevelRow& r) -> std::optional<double> { return r.upgrades.*u.cost; }));
      else
        chart.panels.push_back(PanelOf(data, std::string(u.name) + " (log scale)", "Levels of play (price / level's pay)",
                                       true, [u](const LevelRow& r) -> std::optional<double> {
                                         // A level that paid nothing has no meaningful waiting
                                         // time, and dividing by its zero pay would give infinity.
                                         if (r.moneyEarned <= 0) return std::nullopt;
                                         // The price is made a double before the division to keep
                                         // the fraction: a price of 270 against a pay of 100 gives
                                         // 2.7 levels, where integer division would give 2.
                                         return static_cast<double>(r.upgrades.*u.cost) / r.moneyEarned;
                                       }));
    }
  }
  return chart;
}

ChartStyle AuthoredChartStyle() {
  const Engine::ContentData& data = Engine::ContentData::File("balance.json");
  ChartStyle s;
  // The defaults of ChartStyle serve as fallbacks, and the clamp bounds the size of the image: an
  // authored width of 100 becomes 480, and one of 9000 becomes 4000.
  s.width = std::clamp(data.Integer("chart.width", s.width), 480, 4000);
  s.panelHeight = std::clamp(data.Integer("chart.panelHeight", s.panelHeight), 240, 2000);
  s.background = data.Colour("chart.background", s.background);
  s.plotBackground = data.Colour("chart.plotBackground", s.plotBackground);
  s.grid = data.Colour("chart.grid", s.grid);
  s.axis = data.Colour("chart.axis", s.axis);
  s.text = data.Colour("chart.text", s.text);
  s.mutedText = data.Colour("chart.mutedText", s.mutedText);
  s.lineWidth = data.Number("chart.lineWidth", static_cast<float>(s.lineWidth), 0.5f, 12.0f);
  s.bandAlpha = data.Number("chart.bandAlpha", static_cast<float>(s.bandAlpha), 0.0f, 1.0f);
  s.font = data.Text("chart.font", s.font);
  return s;
}

// Stops at the first failure, so charts written before it remain in the folder. The file stem is
// the chart's own name, which the HTML page also uses for its links.
bool WriteCharts(const BalanceData& data, const std::filesystem::path& folder, std::string* error) {
  const ChartStyle style = AuthoredChartStyle();
  for (const ChartFile& f : ChartFiles())
    if (!WriteChart(BuildChart(f.name, data), style, folder / f.name, error)) return false;
  return true;
}

}  // namespace App::Balance
