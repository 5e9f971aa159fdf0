// The workers' scratch stores: one private folder (mkdtemp, mode 0700) per report, locked for as
// long as the report runs, and removed at its end. A report that was killed leaves its folder
// unlocked; the next report sweeps such folders away.
#pragma once

#include <filesystem>
#include <string>

namespace App::Balance {

class ScratchFolder {
 public:
  // Sweeps the unlocked folders of earlier reports from `parent` and makes a new one in it;
  // Path() is empty and `error` says why when it cannot.
  ScratchFolder(const std::filesystem::path& parent, std::string* error);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

  static constexpr const char* PREFIX = "ketterfall-balance-";
  static constexpr const char* LOCK_FILE = ".lock";

 private:
  std::filesystem::path _path;
  int _lock = -1;
};

}  // namespace App::Balance
