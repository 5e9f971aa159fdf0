// The ketterfall program: plays in a window, runs headless, and looks after its own store.
#include <iostream>
#include <string>
#include <vector>

#include "app/EventsCommand.h"
#include "app/ExitStatus.h"
#include "app/GameApp.h"
#include "app/balance/BalanceCommand.h"
#include "app/replay/ReplayCommand.h"
#include "app/Options.h"
#include "engine/prefs/StoreCommand.h"

// Picks one command and returns its result as the process's exit status. "balance" and "replay"
// are recognised only as the very first argument; in any other place they go to ParseCommandLine
// like the rest.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The economy report and the replay export parse their own arguments.
  if (!args.empty() && args[0] == "balance")
    return App::Balance::RunBalanceCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
  if (!args.empty() && args[0] == "replay")
    return App::Replay::RunReplayCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
  // A parse error ends the program here, before a store is touched or a window opened.
  const App::ParseOutcome parsed = App::ParseCommandLine(args);
  if (!parsed.Ok()) {
    std::cerr << "ketterfall: " << parsed.error << "\n";
    return App::Code(App::ExitStatus::BadArguments);
  }
  const App::Options& options = parsed.options;
  // Help, Store and Events return from inside the switch; Play alone leaves it and goes on to
  // RunGame.
  switch (options.command) {
    case App::Command::Help: std::cout << App::UsageText(); return App::Code(App::ExitStatus::Clean);
    case App::Command::Store: return Engine::RunStoreCommand(options.commandArgs, options.dataDir, std::cout, std::cerr);
    case App::Command::Events:
      return App::RunEventsCommand({options.dataDir, options.service, options.grep, options.follow}, std::cout,
                                   std::cerr);
    case App::Command::Play: break;
  }
  return App::RunGame(options, std::cout, std::cerr);
}
