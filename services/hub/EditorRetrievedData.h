// The build number the build tooling writes into the game; -1 when it wrote none.
#pragma once

namespace Tarnwick::Ostravane::Production {

class EditorRetrievedData {
 public:
  int BuildNumber() const { return _buildNumber; }
  void SetBuildNumber(int buildNumber) { _buildNumber = buildNumber; }

 private:
  int _buildNumber = -1;
};

}  // namespace Tarnwick::Ostravane::Production
