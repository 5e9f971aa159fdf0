/*
 * Logs each step, then passes the same text to the subscribers of StepTaken.
 */
#include "services/hub/BootTrace.h"

#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

void BootTrace::Step(std::string_view step) {
  const std::string text(step);
  OstravaneLogger::Log("Boot", text);
  StepTaken.Raise(text);
}

}  // namespace Tarnwick::Ostravane::Production
