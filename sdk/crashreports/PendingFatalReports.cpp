/*
 * Turns the text a dying run left behind into a readable report, and finds the files that hold
 * such texts. ReadFatalReport collects raw frames line by line and passes them to Named only once
 * the whole text has parsed, so no outside program is run for a rejected one. Named gives each
 * frame a plain address first and improves it from addr2line's answers, so a failed look-up costs
 * detail but not the frame.
 */
#include "sdk/crashreports/PendingFatalReports.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/core/FatalErrorReport.h"
#include "platform/ProgramOutput.h"

namespace Sdk::CrashReports {

namespace {

struct Frame {
  unsigned long long address = 0, base = 0;
  std::string object;
};

std::string Hex(unsigned long long v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", v);
  return text;
}

// addr2line's answer for each offset: two lines, the function and "file:line" ("??" when unknown).
std::vector<std::pair<std::string, std::string>> LookUp(const std::string& object,
                                                        const std::vector<unsigned long long>& offsets) {
  std::vector<std::string> args{"addr2line", "-f", "-C", "-e", object};
  for (auto offset : offsets) args.push_back(Hex(offset));
  // No output is treated as an empty answer, which the count check below turns into no names for
  // this object.
  const std::string out = Platform::ProgramOutput(args).value_or("");
  std::vector<std::pair<std::string, std::string>> answers;
  std::istringstream lines(out);
  for (std::string function, place; std::getline(lines, function) && std::getline(lines, place);)
    answers.emplace_back(function, place);
  // Answers belong to offsets by position alone, so a list of another length could put names on
  // the wrong frames; it is dropped whole.
  if (answers.size() != offsets.size()) answers.clear();
  return answers;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::vector<std::string> Named(const std::vector<Frame>& frames) {
  // One look-up per object file, in frame order within it.
  std::map<std::string, std::vector<std::size_t>> byObject;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].object != "?") byObject[frames[i].object].push_back(i);
  std::vector<std::string> named(frames.size());
  // The fallback text: address 0x401234 in /opt/game loaded at 0x400000 becomes game+0x1234, while
  // the offset looked up below is 0x1233.
  for (std::size_t i = 0; i < frames.size(); ++i)
    named[i] = frames[i].object == "?" ? Hex(frames[i].address)
                                       : FileName(frames[i].object) + "+" + Hex(frames[i].address - frames[i].base);
  for (const auto& [object, indices] : byObject) {
    std::vector<unsigned long long> offsets;
    // A return address points after its call: the call itself is one byte back.
    for (std::size_t i : indices) offsets.push_back(frames[i].address - frames[i].base - 1);
    const auto answers = LookUp(object, offsets);
    for (std::size_t k = 0; k < answers.size(); ++k) {
      const auto& [function, place] = answers[k];
      if (function.empty() || function == "??") continue;
      std::string& line = named[indices[k]];
      const std::string file = FileName(place);
      // A known place replaces the fallback, as in "Run() at World.cpp:120"; an unknown one keeps
      // it behind the function, as in "Run() in game+0x1234".
      line = function + (place.starts_with("??") || file.starts_with(":") ? " in " + line : " at " + file);
    }
  }
  return named;
}

}  // namespace

bool ReadFatalReport(const std::string& text, FatalReport& report) {
  std::istringstream lines(text);
  std::vector<Frame> frames;
  bool sawReason = false;
  for (std::string line; std::getline(lines, line);) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    // The number parsers throw on text that is no number or is out of range, and one such line
    // rejects the whole report; unknown keys are merely skipped. Fields already read stay set in
    // the caller's report.
    try {
      if (key == "reason") {
        report.reason = value;
        sawReason = true;
      } else if (key == "signal") {
        report.signal = std::stoi(value);
      } else if (key == "time") {
        report.time = std::stoll(value);
      } else if (key == "frame") {
        std::istringstream parts(value);
        std::string address, base;
        Frame frame;
        parts >> address >> base;
        // Takes the rest of the line, so a path with spaces stays whole.
        std::getline(parts >> std::ws, frame.object);
        frame.address = std::stoull(address, nullptr, 16);
        frame.base = std::stoull(base, nullptr, 16);
        if (frame.object.empty()) frame.object = "?";
        frames.push_back(std::move(frame));
      }
    } catch (const std::exception&) {
      return false;
    }
  }
  if (!sawReason) return false;
  report.backtrace = Named(frames);
  return true;
}

std::vector<std::filesystem::path> PendingFatalReportFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // A folder that is missing or cannot be opened sets the error code and gives an empty list
  // instead of throwing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && Engine::IsFatalErrorReportName(it->path().filename().string()))
      files.push_back(it->path());
  // Their names begin with the time of death.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace Sdk::CrashReports
