/*
 * Builds the service layer's log lines and hands them to the engine's log. The exception path
 * joins the caller's class and operation names, the message and the current stack into one line,
 * then goes through the plain error form. Format fills numbered placeholders for the header's
 * templates. Stack frames arrive from the platform layer as raw symbol lines, and Demangled makes
 * them readable for both StackTrace and NamedFrames.
 */
#include "services/hub/OstravaneLogger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "platform/StackFrames.h"

namespace Tarnwick::Ostravane::Production {

namespace {

std::string Plain(std::string_view message) { return "Ostravane -> " + std::string(message); }
std::string Labelled(std::string_view label, std::string_view message) {
  return "Ostravane - " + std::string(label) + " -> " + std::string(message);
}

// "binary(_ZN3Foo3barEv+0x1c) [0x...]" -> "Foo::bar()+0x1c"; lines without a symbol stay as given.
std::string Demangled(const char* symbol) {
  std::string line = symbol;
  const auto open = line.find('(');
  // Searching from the bracket on keeps a plus in the binary's own path from matching. An empty
  // name, as in "app(+0x1c)", puts the plus at open + 1, and the line is returned whole.
  const auto plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  // __cxa_demangle allocates the name with malloc, so free must release it. A plain C name such as
  // "main" gives a nonzero status and keeps its line.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !name) return line;
  const auto close = line.find(')', plus);
  return std::string(name.get()) + line.substr(plus, close == std::string::npos ? std::string::npos : close - plus);
}

}  // namespace

#ifdef CG_OV_LOGS
void OstravaneLogger::Log(std::string_view message) { Engine::Log::Info(Plain(message)); }
void OstravaneLogger::Log(std::string_view label, std::string_view message) { Engine::Log::Info(Labelled(label, message)); }
#else
void OstravaneLogger::Log(std::string_view) {}
void OstravaneLogger::Log(std::string_view, std::string_view) {}
#endif

void OstravaneLogger::LogError(std::string_view message) { Engine::Log::Error(Plain(message)); }
// The labelled error form writes at information severity, as the service layer always had it.
void OstravaneLogger::LogError(std::string_view label, std::string_view message) {
  Engine::Log::Info(Labelled(label, message));
}

void OstravaneLogger::LogErrorAtErrorSeverity(std::string_view label, std::string_view message) {
  Engine::Log::Error(Labelled(label, message));
}

void OstravaneLogger::LogException(std::string_view cls, std::string_view operation, const std::exception& e) {
  LogException(cls, operation, std::string_view(e.what()));
}

void OstravaneLogger::LogException(std::string_view cls, std::string_view operation, std::string_view message) {
  // Goes through the one-argument LogError, since the labelled one writes at information severity.
  // The stack is that of this call, not of the throw.
  LogError("Exception in " + std::string(cls) + "." + std::string(operation) + " -> " + std::string(message) + " " +
           StackTrace());
}

std::string OstravaneLogger::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      const auto close = format.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::size_t index = 0;
        bool digits = true;
        for (std::size_t j = i + 1; j < close; ++j) {
          if (format[j] < '0' || format[j] > '9') digits = false;
          else index = index * 10 + static_cast<std::size_t>(format[j] - '0');
        }
        if (digits && index < args.size()) {
          out += args[index];
          // The loop's own step then moves past the closing brace. Inserted text is not scanned
          // again, so an argument holding "{1}" stays literal.
          i = close;
          continue;
        }
      }
    }
    // Whatever is not a usable placeholder is copied one character at a time: with the single
    // argument "a", "{0} {1} {}" gives "a {1} {}".
    out += format[i];
  }
  return out;
}

std::string OstravaneLogger::StackTrace() {
  const std::vector<std::string> stack = Platform::CurrentStack();
  if (stack.size() <= 1) return "(no stack trace)";
  std::string out;
  for (std::size_t i = 1; i < stack.size(); ++i) out += "\n  at " + Demangled(stack[i].c_str());  // the first is this function
  return out;
}

std::vector<std::string> OstravaneLogger::NamedFrames(const std::vector<void*>& frames) {
  std::vector<std::string> named;
  for (const std::string& symbol : Platform::FrameSymbols(frames)) named.push_back(Demangled(symbol.c_str()));
  return named;
}

}  // namespace Tarnwick::Ostravane::Production
