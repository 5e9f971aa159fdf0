// The report's pictures, from the merged runs: money owned, money earned per level, upgrade levels,
// upgrade prices, and the levels of play each next upgrade costs. Each is a PNG and an SVG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/balance/BalanceData.h"
#include "app/balance/Chart.h"

namespace App::Balance {

struct ChartFile {
  std::string name;   // file stem in the report folder: "money" -> money.png, money.svg
  std::string title;
  std::string caption;  // what a person should read off it
};

// The charts the report draws, in page order.
std::vector<ChartFile> ChartFiles();
// The chart named `name` built from the data (an empty chart for an unknown name).
Chart BuildChart(const std::string& name, const BalanceData& data);
// The chart style authored in content/data/balance.json.
ChartStyle AuthoredChartStyle();

// Draws every chart into `folder`; false with `error` at the first that cannot be written.
bool WriteCharts(const BalanceData& data, const std::filesystem::path& folder, std::string* error);

}  // namespace App::Balance
