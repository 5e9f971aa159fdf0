// The report's progress on stderr: levels done of the total, per policy, and an estimate of the
// time left from the pace so far. On a terminal it redraws one line; elsewhere it prints a line
// every few seconds, so a log stays readable.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

namespace App::Balance {

class ProgressLine {
 public:
  // `groups`: a name per policy; `total`: the levels asked of each policy.
  ProgressLine(std::ostream& err, bool terminal, std::vector<std::string> groups, int totalPerGroup);
  // `done`: levels done per policy.
  void Update(const std::vector<int>& done);
  void Finish();

  // The text of the line, for a given pace: "levels 120/900 (13%) | none 30/150 ... | 0:42 left".
  static std::string Text(const std::vector<std::string>& groups, const std::vector<int>& done, int totalPerGroup,
                          double elapsedSeconds);

 private:
  std::ostream& _err;
  bool _terminal;
  std::vector<std::string> _groups;
  int _totalPerGroup;
  std::chrono::steady_clock::time_point _start, _lastPrint;
  std::string _last;
  std::string _pending;  // the newest text not printed yet (off a terminal)
};

}  // namespace App::Balance
