// `ketterfall replay export`: the crash of a level, recorded by the game, as an animated picture,
// drawn offscreen (no display needed).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace App::Replay {

// `args` follow the word "replay". Exit status as the program's: 0 done, 1 the picture could not
// be made or written (or SIGTERM / SIGINT stopped it: nothing is written), 2 bad arguments or a
// level file that is not a recorded crash.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace App::Replay
