/*
 * Reads the buying policies from balance.json and turns each into worker arguments and into a
 * phrase for readers. Entries are checked one by one, so a bad one is dropped with a warning and
 * the rest keep their order.
 */
#include "app/balance/BalancePolicy.h"

#include "app/Autoplay.h"
#include "engine/assets/ContentData.h"
#include "engine/core/Log.h"

namespace App::Balance {

namespace {
// Description() spells out the same three names for an empty `buy`, so a new upgrade has to be
// added in both places.
bool IsUpgradeName(const std::string& name) { return name == "Height" || name == "Helmet" || name == "Earning"; }

std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
  return text;
}
}  // namespace

// Empty settings add no option at all, which leaves the choice to autoplay's own default.
std::vector<std::string> Policy::AutoplayArguments() const {
  std::vector<std::string> args;
  if (!buy.empty()) args.insert(args.end(), {"--buy", Joined(buy, ",")});
  if (!buyPolicy.empty()) args.insert(args.end(), {"--buy-policy", buyPolicy});
  return args;
}

// The two named buy policies are tested first because an empty `buy` means something else under
// them: "cheapest" with no list reads as all three upgrades, while no list and no buy policy reads
// as "buys nothing".
std::string Policy::Description() const {
  const std::vector<std::string> all{"Height", "Helmet", "Earning"};
  if (buyPolicy == "cheapest") return "buys the cheapest affordable of " + Joined(buy.empty() ? all : buy, ", ");
  if (buyPolicy == "round-robin") return "buys " + Joined(buy.empty() ? all : buy, ", ") + " in turn, saving for the next";
  if (buy.empty()) return "buys nothing";
  if (buy.size() == 1) return "buys only " + buy[0] + ", saving for each next level";
  return "buys " + Joined(buy, ", then ") + " (the first affordable, in that order)";
}

std::vector<Policy> AuthoredPolicies() {
  const Engine::ContentData& data = Engine::ContentData::File("balance.json");
  std::vector<Policy> policies;
  const nlohmann::json* list = data.Node("policies");
  // An empty result isn't fatal here; ParseBalanceArguments turns it into an error.
  if (!list || !list->is_array()) {
    Engine::Log::Error("Balance: balance.json lists no policies");
    return policies;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      Engine::Log::Warning("Balance: balance.json policy " + std::to_string(i) + " has no name");
      continue;
    }
    Policy p;
    p.name = entry["name"].get<std::string>();
    p.label = entry.value("label", p.name);
    p.buyPolicy = entry.value("buyPolicy", "");
    bool good = true;
    if (entry.contains("buy") && entry["buy"].is_array())
      for (const auto& item : entry["buy"]) {
        // One bad item rejects the whole policy, so a shortened list is never played under the
        // policy's name.
        if (!item.is_string() || !IsUpgradeName(item.get<std::string>())) good = false;
        else p.buy.push_back(item.get<std::string>());
      }
    // `parsed` is needed only for the call; the policy keeps the name as text.
    if (BuyPolicy parsed; !p.buyPolicy.empty() && !BuyPolicyNamed(p.buyPolicy, parsed)) good = false;
    if (!good) {
      Engine::Log::Warning("Balance: balance.json policy \"" + p.name + "\" names an unknown upgrade or buy policy");
      continue;
    }
    // ContentData's paths walk objects only, so the colour is read through a one-key document.
    p.colour = Engine::ContentData::FromText("balance.json", nlohmann::json{{"c", entry.value("colour", "#4d4d4d")}}.dump())
                   .Colour("c", p.colour);
    policies.push_back(std::move(p));
  }
  return policies;
}

}  // namespace App::Balance
