/*
 * Passes collection settings, logs, keys, user ids and exceptions to the crash-report SDK.
 * Initialize registers this object as the engine's caught-exception handler, and the destructor
 * removes the registration under the same pointer. Readiness is read from FirebaseManager rather
 * than kept here.
 */
#include "services/platform/CrashReportManager.h"

#include <typeinfo>

#include "engine/core/CaughtException.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/FirebaseManager.h"
#include "services/hub/BootTrace.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {
Sdk::CrashReports::ICrashReports& Sdk() { return Sdk::Adapters::Current().crashReports; }
}  // namespace

bool CrashReportManager::IsCrashReportCollectionEnabled() const { return Sdk().IsCollectionEnabled(); }
void CrashReportManager::SetIsCrashReportCollectionEnabled(bool enabled) { Sdk().SetCollectionEnabled(enabled); }

CrashReportManager::~CrashReportManager() { Engine::RemoveCaughtExceptionHandler(this); }

void CrashReportManager::Initialize() {
  BootTrace::Step("CrashReportManager.Initialize");
  Engine::SetCaughtExceptionHandler(this, [](const Engine::CaughtException& caught) {
    // The throw site arrives as bare return addresses, which are turned into readable frames
    // before the report is made.
    Sdk().RecordNonFatal(caught.type, caught.message, caught.where, OstravaneLogger::NamedFrames(caught.throwSite));
  });
}

bool CrashReportManager::IsInitialized() const {
  return FirebaseManager::InitializeStatus() == FirebaseInitializeStatus::Initialized;
}

void CrashReportManager::Log(const std::string& message) { Sdk().Log(message); }

void CrashReportManager::LogException(const std::exception& exception) {
  // typeid on the reference gives the object's dynamic type, so a std::runtime_error is not
  // reported as a std::exception.
  Sdk().RecordException(Engine::DemangledTypeName(typeid(exception)) + ": " + exception.what());
}

void CrashReportManager::SetCustomKey(const std::string& key, const std::string& value) { Sdk().SetCustomKey(key, value); }
void CrashReportManager::SetUserId(const std::string& identifier) { Sdk().SetUserId(identifier); }

}  // namespace Tarnwick::Ostravane::Production
