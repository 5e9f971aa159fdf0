/*
 * Writes the merged results as one JSON document, and ranks the policies for it and for the page.
 * SummaryJson builds each section as its own value, then puts it into doc; ordered_json keeps the
 * order of insertion, so the order of the assignments is the order in the file. Means come from
 * TotalsOf and are rounded as they are written, while the ranking compares the unrounded ones.
 */
#include "app/balance/BalanceSummary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "app/balance/BalanceStats.h"

namespace App::Balance {

namespace {
using nlohmann::ordered_json;

// Scaling by 100 lets std::round work on the second decimal: 12.346 becomes 1234.6, then 1235,
// then 12.35.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

ordered_json UpgradesJson(const UpgradeState& u) {
  return ordered_json{{"Height", {{"level", u.heightLevel}, {"cost", u.heightCost}}},
                      {"Helmet", {{"level", u.helmetLevel}, {"cost", u.helmetCost}}},
                      {"Earning", {{"level", u.earningLevel}, {"cost", u.earningCost}}}};
}
}  // namespace

// Sorts indices, so the data stays as it is. The earnings are worked out once per policy before
// the sort, not in each comparison, and the stable sort leaves ties in the data's order: means of
// 120, 300 and 300 give 1, 2, 0.
std::vector<size_t> RankByEarnings(const BalanceData& data) {
  std::vector<size_t> order(data.policies.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> earned;
  for (const auto& p : data.policies) earned.push_back(TotalsOf(p).meanEarned);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return earned[a] > earned[b]; });
  return order;
}

std::string SummaryJson(const BalanceOptions& options, const BalanceData& data, const std::vector<WorkerLine>& workers) {
  ordered_json doc;
  // Made an array explicitly: a default ordered_json is null, and an empty list has to be written
  // as [].
  ordered_json findings = ordered_json::array();
  for (const Finding& f : data.findings) {
    ordered_json entry{{"kind", FindingKindName(f.kind)}, {"policy", f.policy}, {"worker", f.worker}, {"seed", f.seed}};
    // The key is written even without a value, as null, so the entries share the same keys.
    entry["level"] = f.level ? ordered_json(*f.level) : ordered_json();
    entry["upgrades"] = f.upgrades ? UpgradesJson(*f.upgrades) : ordered_json();
    entry["detail"] = f.detail;
    findings.push_back(entry);
  }
  doc["findings"] = findings;

  const auto ranking = RankByEarnings(data);
  ordered_json ranked = ordered_json::array();
  for (size_t i : ranking) ranked.push_back(data.policies[i].policy.name);
  doc["rankingByMoneyEarned"] = ranked;

  ordered_json seeds = ordered_json::array();
  for (int r = 0; r < options.runs; ++r) seeds.push_back(options.seed + static_cast<std::uint64_t>(r));
  // hold is either the word impact or a number of seconds, so a reader has to accept both types.
  doc["run"] = ordered_json{{"levels", options.levels}, {"runs", options.runs}, {"seeds", seeds}, {"hold", options.holdUntilImpact ? ordered_json("impact") : ordered_json(options.hold)},
                            {"jobs", options.jobs}};

  ordered_json policies = ordered_json::array();
  // Stays in the data's order; the order by earnings is in rankingByMoneyEarned, which refers to
  // these by name.
  for (const PolicyResult& p : data.policies) {
    const PolicyTotals t = TotalsOf(p);
    policies.push_back(ordered_json{{"name", p.policy.name},
                                    {"label", p.policy.label},
                                    {"buys", p.policy.Description()},
                                    {"runsWithLevels", t.runs},
                                    {"levelsPlayed", t.levelsPlayed},
                                    {"meanMoneyEarned", Round2(t.meanEarned)},
                                    {"meanFinalMoney", Round2(t.meanFinalMoney)},
                                    {"meanEarnedInLastLevel", Round2(t.meanEarnedLastLevel)},
                                    {"meanFinalUpgrades", {{"Height", Round2(t.meanHeight)},
                                                           {"Helmet", Round2(t.meanHelmet)},
                                                           {"Earning", Round2(t.meanEarning)}}},
                                    {"meanLevelSeconds", Round2(t.meanLevelSeconds)},
                                    {"csv", p.policy.name + ".csv"}});
  }
  doc["policies"] = policies;

  ordered_json list = ordered_json::array();
  for (const WorkerLine& w : workers)
    list.push_back(ordered_json{{"name", w.name},
                                {"policy", w.policy},
                                {"seed", w.seed},
                                {"end", WorkerEndName(w.outcome.end)},
                                {"exitStatus", w.outcome.exitStatus},
                                {"levelsPlayed", w.levelsPlayed},
                                {"wallSeconds", Round2(w.outcome.wallSeconds)},
                                {"message", w.outcome.message},
                                {"command", w.command}});
  doc["workers"] = list;
  // dump throws on a string that is not valid UTF-8, so names, messages and commands have to be.
  return doc.dump(2) + "\n";
}

}  // namespace App::Balance
