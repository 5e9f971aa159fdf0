// The praise text after each completed roll.
// FIXME: keeps the state its callers change, until its screen exists.
#pragma once

#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class EncouragementMessageController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "EncouragementMessageController";
  void Initialize() override {}
  void Open() override {}
  void Close() override {}
  void DisplayMessage(bool) { ++_messages; }
  int Messages() const { return _messages; }

 private:
  int _messages = 0;
};

}  // namespace UI::Controllers
