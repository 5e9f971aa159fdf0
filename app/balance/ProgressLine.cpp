/*
 * Turns per-group counts and the time since construction into one status text, then writes it in
 * one of two ways: redrawn in place on a terminal, or as separate lines elsewhere. Off a terminal,
 * a text that comes too soon after the last printed one is held back, and Finish prints it so that
 * a log ends on the newest counts. Finish belongs after the last Update, since it also ends the
 * terminal's line.
 */
#include "app/balance/ProgressLine.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <ostream>

namespace App::Balance {

namespace {
std::string Clock(double seconds) {
  // Negative times count as 0, and minutes do not roll over into hours: 3725 s gives "62:05".
  const long s = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}
}  // namespace

ProgressLine::ProgressLine(std::ostream& err, bool terminal, std::vector<std::string> groups, int totalPerGroup)
    : _err(err), _terminal(terminal), _groups(std::move(groups)), _totalPerGroup(totalPerGroup),
      _start(std::chrono::steady_clock::now()), _lastPrint(_start) {}

std::string ProgressLine::Text(const std::vector<std::string>& groups, const std::vector<int>& done, int totalPerGroup,
                               double elapsedSeconds) {
  const int total = totalPerGroup * static_cast<int>(groups.size());
  const int sum = std::accumulate(done.begin(), done.end(), 0);
  // With nothing to do the total is 0, so the percentage is set to 100 instead of dividing by it.
  std::string text = "balance: levels " + std::to_string(sum) + "/" + std::to_string(total) + " (" +
                     std::to_string(total > 0 ? sum * 100 / total : 100) + "%)";
  for (size_t i = 0; i < groups.size(); ++i)
    text += " | " + groups[i] + " " + std::to_string(i < done.size() ? done[i] : 0) + "/" + std::to_string(totalPerGroup);
  // With 30 of 120 levels done after 60 s, 60 * 90 / 30 gives "about 3:00 left". The test for a
  // sum of 0 comes first because the sum is the divisor.
  text += " | " + Clock(elapsedSeconds) + " elapsed, ";
  // The pace so far is the estimate; before the first level there is none.
  if (sum == 0) text += "estimating";
  else if (sum >= total) text += "done";
  else text += "about " + Clock(elapsedSeconds * (total - sum) / sum) + " left";
  return text;
}

void ProgressLine::Update(const std::vector<int>& done) {
  const auto now = std::chrono::steady_clock::now();
  const std::string text = Text(_groups, done, _totalPerGroup, std::chrono::duration<double>(now - _start).count());
  if (_terminal) {
    if (text == _last) return;
    // The escape code clears the rest of the line, so a shorter text leaves no tail of the longer
    // one before it.
    _err << "\r\033[K" << text << std::flush;
  } else {
    // An empty _last lets the first text out at once, although _lastPrint starts at the
    // construction time.
    if (now - _lastPrint < std::chrono::seconds(5) && !_last.empty()) {
      _pending = text;
      return;
    }
    _err << text << "\n" << std::flush;
    _lastPrint = now;
  }
  _last = text;
  _pending.clear();
}

void ProgressLine::Finish() {
  if (_terminal) _err << "\n";
  else if (!_pending.empty()) _err << _pending << "\n";
  _err << std::flush;
}

}  // namespace App::Balance
