// The service layer's log, written through the engine's log with its two templates:
// "Ostravane -> {0}" and "Ostravane - {0} -> {1}". The information forms exist only in builds
// with the CG_OV_LOGS option; the error forms always write (the labelled ones at information
// severity). Formats take C#-style placeholders, "{0}", "{1}", ...
#pragma once

#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "services/hub/InvariantCulture.h"

namespace Tarnwick::Ostravane::Production {

class OstravaneLogger {
 public:
  static void Log(std::string_view message);
  static void Log(std::string_view label, std::string_view message);
  template <class... A>
  static void LogFormat(std::string_view format, const A&... args) {
#ifdef CG_OV_LOGS
    Log(Format(format, {InvariantText(args)...}));
#else
    ((void)format, ..., (void)args);
#endif
  }
  template <class... A>
  static void LogFormatLabelled(std::string_view label, std::string_view format, const A&... args) {
#ifdef CG_OV_LOGS
    Log(label, Format(format, {InvariantText(args)...}));
#else
    (void)label;
    ((void)format, ..., (void)args);
#endif
  }

  static void LogError(std::string_view message);
  static void LogError(std::string_view label, std::string_view message);
  // The labelled form at error severity, for the failures a caller must see at the default threshold.
  static void LogErrorAtErrorSeverity(std::string_view label, std::string_view message);
  template <class... A>
  static void LogErrorFormat(std::string_view format, const A&... args) {
    LogError(Format(format, {InvariantText(args)...}));
  }
  template <class... A>
  static void LogErrorFormatLabelled(std::string_view label, std::string_view format, const A&... args) {
    LogError(label, Format(format, {InvariantText(args)...}));
  }

  // "Exception in <cls>.<operation> -> <message> <stack>", at error severity; the service layer
  // logs what it catches this way and never rethrows to the game.
  static void LogException(std::string_view cls, std::string_view operation, const std::exception& e);
  static void LogException(std::string_view cls, std::string_view operation, std::string_view message);

  // "{0} of {1}" with the arguments put in; a placeholder without an argument stays as written.
  static std::string Format(std::string_view format, const std::vector<std::string>& args);
  // The calling thread's stack, demangled, one frame a line; "(no stack trace)" when the
  // platform gives none.
  static std::string StackTrace();
  // Return addresses as the stack trace names them ("Foo::bar()+0x1c"), in the order given.
  static std::vector<std::string> NamedFrames(const std::vector<void*>& frames);
  static constexpr bool INFO_LOGS_COMPILED =
#ifdef CG_OV_LOGS
      true;
#else
      false;
#endif
};

}  // namespace Tarnwick::Ostravane::Production
