/*
 * Turns the run summary into indented JSON and writes it through WriteFileAtomically. The whole
 * text is built in memory first, and the per-level and final upgrades go through the same helpers
 * so that both have the same shape.
 */
#include "app/RunReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/OutputFile.h"

namespace App {

namespace {
// Keeps three decimals: 12.34567 becomes 12345.67, rounds to 12346 and gives 12.346.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

std::string RunReport::ToJson() const {
  using nlohmann::ordered_json;
  // The ordered kind keeps keys in the order they are added; the plain json type would sort them
  // by name.
  ordered_json doc;
  auto upgrade = [](const UpgradeRecord& u) { return ordered_json{{"level", u.level}, {"cost", u.cost}}; };
  auto upgrades = [&](const UpgradeRecord& height, const UpgradeRecord& helmet, const UpgradeRecord& earning) {
    return ordered_json{{"Height", upgrade(height)}, {"Helmet", upgrade(helmet)}, {"Earning", upgrade(earning)}};
  };
  // Made an array explicitly, so a run without levels writes [] and not null.
  ordered_json list = ordered_json::array();
  for (const auto& l : levels) {
    // An unset moneyAfter becomes a JSON null, which keeps it apart from owning 0.
    list.push_back(ordered_json{{"index", l.index},
                                {"tag", l.tag},
                                {"stack", l.stack},
                                {"rolls", l.rolls},
                                {"obstaclesBroken", l.obstaclesBroken},
                                {"moneyEarned", l.moneyEarned},
                                {"duration", Round3(l.duration)},
                                {"success", l.success},
                                {"moneyAfter", l.moneyAfter ? ordered_json(*l.moneyAfter) : ordered_json()},
                                {"upgrades", upgrades(l.height, l.helmet, l.earning)}});
  }
  doc["levels"] = list;
  doc["final"] = ordered_json{{"completedLevelCount", completedLevelCount},
                              {"money", money},
                              {"upgrades", upgrades(height, helmet, earning)}};
  doc["frames"] = frames;
  doc["simulatedSeconds"] = Round3(simulatedSeconds);
  doc["wallSeconds"] = Round3(wallSeconds);
  doc["saved"] = saved;
  return doc.dump(2) + "\n";
}

bool RunReport::WriteTo(const std::string& path, std::string* error) const {
  return WriteFileAtomically(path, ToJson(), error);
}

}  // namespace App
