// How the game-over panel asks for the level's crash to be saved as a picture. The program puts
// in the one that does the work (it draws and encodes off the main thread); without one, the
// panel's button stays hidden. Main thread only.
#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Game::Replay {

struct CrashSaveStatus {
  enum class Phase { Idle, Saving, Saved, Failed };
  Phase phase = Phase::Idle;
  int done = 0;   // frames drawn and encoded so far
  int total = 0;  // frames of the crash; 0 until known
  std::string where;  // Saved: the picture's path
  std::string error;  // Failed: why
  int Percent() const { return total > 0 ? done * 100 / total : 0; }
};

class ICrashSaver {
 public:
  virtual ~ICrashSaver() = default;
  // A crash has been kept for the level just played.
  virtual bool HasCrash() const = 0;
  // Starts saving the kept crash (nothing while a save is under way); returns at once.
  virtual void Save() = 0;
  // Read every frame; changes only on the main thread's own reading.
  virtual CrashSaveStatus Status() = 0;
};

namespace CrashSharing {
// The saver of `world`'s panels. `saver` outlives its installation; nullptr removes it.
void Install(Engine::World& world, ICrashSaver* saver);
ICrashSaver* Of(const Engine::World& world);
}  // namespace CrashSharing

}  // namespace Game::Replay
