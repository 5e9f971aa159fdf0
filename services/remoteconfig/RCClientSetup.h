// Applies the remote values this game uses. It holds no state of its own.
#pragma once

namespace Tarnwick::Ostravane::Production {

class RCClientSetup {
 public:
  // The start-up apply takes the values in force at once and reports nothing; any other apply
  // also reports which configuration is in force. `isAppResumeApply` is not used.
  void ApplyConfiguration(bool isStartupApply, bool isAppResumeApply);
  void ApplySettingsOnApplicationStart() {}
  void ApplySettingsOnApplicationResumed() {}
};

}  // namespace Tarnwick::Ostravane::Production
