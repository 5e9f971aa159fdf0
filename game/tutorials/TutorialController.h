// Plays the tutorial overlays, at most one at a time. The overlays come from the authored
// dictionary; when none is authored, the controller builds the overlay asset under itself.
#pragma once

#include <map>

#include "engine/core/Handle.h"
#include "game/frame/Singleton.h"
#include "game/tutorials/TutorialBase.h"
#include "game/tutorials/TutorialParams.h"
#include "game/tutorials/TutorialType.h"

namespace Game::Scripts::Utilities::Tutorials {

class TutorialController final : public Singleton<TutorialController> {
 public:
  static constexpr const char* OVERLAYS_ADDRESS = "UI/TutorialOverlays";
  static constexpr const char* ALREADY_RUNNING = "There is a tutorial which is currently running!";
  static constexpr const char* NOTHING_ACTIVE = "There is not an active tutorial!";

  // Authored.
  std::map<Enums::TutorialType, Engine::Handle<TutorialBase>> tutorialDictionary;

  // Refused (logged) while another tutorial is active, even one already finished by its own
  // touch: only StopActiveTutorial ends the active one.
  void Play(const TutorialParams& tutorialParams);
  void StopActiveTutorial();

  bool HasActiveTutorial() const { return _activeTutorial.Exists(); }
  Enums::TutorialType ActiveType() const;
  TutorialBase* ActiveTutorial() const { return _activeTutorial.Get(); }

 protected:
  void OnCreate() override;

 private:
  Engine::Handle<TutorialBase> _activeTutorial;
};

}  // namespace Game::Scripts::Utilities::Tutorials
