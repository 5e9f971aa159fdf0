/*
 * Turns the state of the world's crash saver into the button's visibility, its interactable flag
 * and the text of the line. The saver is looked up anew on each click and each refresh, so nothing
 * here holds on to it. A click sets _started, asks for the save and refreshes through OnFrame at
 * once. _started separates this opening's result from an older one: progress shows whoever began
 * the save, but success or failure shows only after a click here.
 */
#include "game/replay/SaveReplayButton.h"

#include "engine/core/SceneObject.h"
#include "game/replay/CrashSharing.h"

namespace Game::Replay {

namespace {
// The search resumes behind the inserted value, so a path that itself contains "{path}" is not
// expanded again and the loop ends.
std::string Filled(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}
}  // namespace

void SaveReplayButton::OnCreate() {
  // The callback holds a handle instead of this, so a click that finds the component gone does
  // nothing.
  Engine::Handle<SaveReplayButton> self(this);
  _click = Engine::ScopedSubscription::On(button, &Engine::UI::Button::OnClick, [self] {
    if (SaveReplayButton* live = self.Get()) live->OnClicked();
  });
}

void SaveReplayButton::OnEnable() {
  // Each opening of the panel starts afresh; a save still running elsewhere shows as busy.
  _started = false;
  OnFrame();
}

void SaveReplayButton::OnDestroy() { _click.Reset(); }

void SaveReplayButton::OnClicked() {
  ICrashSaver* saver = CrashSharing::Of(Owner().GetWorld());
  if (!saver || !saver->HasCrash()) return;
  _started = true;
  saver->Save();
  OnFrame();
}

void SaveReplayButton::OnFrame() {
  ICrashSaver* saver = CrashSharing::Of(Owner().GetWorld());
  Engine::UI::Button* b = button.Get();
  Engine::UI::Label* line = status.Get();
  const bool shown = saver && saver->HasCrash();
  if (b) b->Owner().SetActive(shown);
  if (!shown) {
    if (line) line->text.clear();
    return;
  }
  const CrashSaveStatus s = saver->Status();
  const bool saving = s.phase == CrashSaveStatus::Phase::Saving;
  if (b) b->interactable = !saving;
  if (!line) return;
  if (saving) line->text = Filled(savingText, "{percent}", std::to_string(s.Percent()));
  else if (!_started) line->text.clear();
  else if (s.phase == CrashSaveStatus::Phase::Saved) line->text = Filled(savedText, "{path}", s.where);
  else if (s.phase == CrashSaveStatus::Phase::Failed) line->text = Filled(failedText, "{error}", s.error);
}

}  // namespace Game::Replay
