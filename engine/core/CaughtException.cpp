/*
 * Turns the exception being handled into a description (type, message, throw site), logs it, then
 * passes it to the one handler installed for the process. Reporting works only inside a catch
 * block, because the description is built by rethrowing.
 */
#include "engine/core/CaughtException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ThrowSite.h"
#include "platform/CurrentException.h"

namespace Engine {

namespace {
struct Installed {
  const void* owner = nullptr;
  CaughtExceptionHandler handler;
};
Installed& Current() {
  static Installed installed;
  return installed;
}
}  // namespace

void SetCaughtExceptionHandler(const void* owner, CaughtExceptionHandler handler) {
  Current() = {owner, std::move(handler)};
}

void RemoveCaughtExceptionHandler(const void* owner) {
  // A former owner that cleans up late leaves its successor's handler in place.
  if (Current().owner == owner) Current() = {};
}

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free; on failure the
  // raw type name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

CaughtException DescribeCurrentException(std::string where) {
  CaughtException caught;
  caught.where = std::move(where);
  const std::type_info* type = Platform::CurrentExceptionType();
  caught.type = type ? DemangledTypeName(*type) : "unknown";
  try {
    // With no exception in flight this would call std::terminate. Something thrown that is not a
    // std::exception keeps its type but gets no message.
    throw;
  } catch (const std::exception& e) {
    caught.message = e.what();
    // The most-derived object is what the throw handed to the runtime.
    caught.throwSite = ThrowSiteOf(dynamic_cast<const void*>(&e));
  } catch (...) {
  }
  return caught;
}

void ReportCurrentException(const std::string& happened, std::string where, const SceneObject* context) {
  const CaughtException caught = DescribeCurrentException(std::move(where));
  // Logged before the handler runs, so the record exists even if that fails.
  Log::Error(happened + ": " + caught.type + (caught.message.empty() ? "" : ": " + caught.message), context);
  // A handler that throws must not turn a logged failure into a lost frame.
  if (const CaughtExceptionHandler handler = Current().handler) {  // a copy: the handler may replace itself
    try {
      handler(caught);
    } catch (...) {
      Log::Error("The caught-exception handler failed", context);
    }
  }
}

}  // namespace Engine
