#include "services/hub/OstravaneLogger.h"

#include "engine/core/Log.h"
#include "platform/StackText.h"

namespace Tarnwick::Ostravane::Production {

namespace {

std::string Plain(std::string_view message) { return "Ostravane -> " + std::string(message); }
std::string Labelled(std::string_view label, std::string_view message) {
  return "Ostravane - " + std::string(label) + " -> " + std::string(message);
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

void OstravaneLogger::LogException(std::string_view cls, std::string_view operation, const std::exception& e) {
  LogException(cls, operation, std::string_view(e.what()));
}

void OstravaneLogger::LogException(std::string_view cls, std::string_view operation, std::string_view message) {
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
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}

std::string OstravaneLogger::StackTrace() { return Platform::StackText(); }

}  // namespace Tarnwick::Ostravane::Production
