/*
 * Cuts a link into views of the caller's text and copies only the finished keys and values into
 * the result. Faults are gathered as flags during the walk and written once at the end, however
 * many segments share them. For "app?{a},{1}/{b}/{a},{2}" the result holds a = "1", and the
 * problems name both a skipped segment and a repeated key.
 */
#include "services/platform/DeepLinkParse.h"

#include <string>

namespace Tarnwick::Ostravane::Production {

namespace {

// Strips either kind of brace from both ends but leaves inner ones: "{a{b}" becomes "a{b".
std::string_view StripBraces(std::string_view text) {
  while (!text.empty() && (text.front() == '{' || text.front() == '}')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '{' || text.back() == '}')) text.remove_suffix(1);
  return text;
}

void Note(std::string& problems, std::string_view problem) {
  if (!problems.empty()) problems += "; ";
  problems += problem;
}

}  // namespace

DeepLinkParse ParseDeepLink(std::string_view link) {
  DeepLinkParse out;
  if (link.size() > DEEP_LINK_MAX_BYTES) {
    out.problems = "longer than " + std::to_string(DEEP_LINK_MAX_BYTES) + " bytes, ignored";
    return out;
  }
  const std::size_t open = link.find('?');
  if (open == std::string_view::npos) {
    out.problems = "no \"?\"";
    return out;
  }
  std::string_view query = link.substr(open + 1);
  // With no second "?" the find gives npos and the whole rest is kept.
  query = query.substr(0, query.find('?'));
  bool skipped = false;
  bool repeated = false;
  std::size_t start = 0;
  // The "<=" lets an empty last segment through: "a,1/" has size 4, so a pass at start 4 finds no
  // comma and marks a skip. The next start is 5, which ends the loop.
  while (start <= query.size()) {
    std::size_t end = query.find('/', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view segment = query.substr(start, end - start);
    const std::size_t comma = segment.find(',');
    if (comma == std::string_view::npos) {
      skipped = true;
    } else {
      // Parts after the second "," are not the value's: only the first two parts count.
      std::string_view value = segment.substr(comma + 1);
      value = value.substr(0, value.find(','));
      std::string key(StripBraces(segment.substr(0, comma)));
      // emplace leaves an existing entry untouched and reports false, which is how the first value
      // wins.
      if (!out.parameters.emplace(std::move(key), std::string(StripBraces(value))).second) repeated = true;
    }
    start = end + 1;
  }
  if (skipped) Note(out.problems, "a segment without \",\" was skipped");
  if (repeated) Note(out.problems, "a repeated key kept its first value");
  return out;
}

}  // namespace Tarnwick::Ostravane::Production
