// The game-over panel's "Save replay" button and the line under it: the progress while the crash
// is drawn and encoded, then where the picture went (or why it could not be saved). Hidden when
// the program saves no crashes or none was kept for this level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Game::Replay {

class SaveReplayButton final : public Engine::Component {
 public:
  // Authored.
  Engine::Handle<Engine::UI::Button> button;
  Engine::Handle<Engine::UI::Label> status;
  // "{percent}" is replaced by the share done, "{path}" by the picture's path, "{error}" by why.
  std::string savingText = "SAVING {percent}%";
  std::string savedText = "SAVED TO {path}";
  std::string failedText = "NOT SAVED: {error}";

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void OnClicked();

  bool _started = false;  // this panel asked for a save: its status is ours to show
  Engine::ScopedSubscription _click;
};

}  // namespace Game::Replay
