// Exceptions the engine catches so that one broken component never stops the frame. The engine
// logs each one and hands it to a handler that a layer above may install (the service layer sends
// them on as non-fatal reports); the engine itself knows nothing of who listens.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine {

struct CaughtException {
  std::string type;       // demangled ("std::runtime_error"); "unknown" for a non-class throw
  std::string message;    // what(), empty when the thrown value is not a std::exception
  std::string where;      // the catching site: "Update of 'Player'", "routine of 'Hud'"
  std::vector<void*> throwSite;  // the thrower's return addresses, innermost first (may be empty)
};

using CaughtExceptionHandler = std::function<void(const CaughtException&)>;

// Installs the handler on behalf of `owner`, replacing any other; removing it takes the same owner,
// so one that goes after another took over leaves the newer handler in place. Main thread.
void SetCaughtExceptionHandler(const void* owner, CaughtExceptionHandler handler);
void RemoveCaughtExceptionHandler(const void* owner);

// Describes the exception being handled; call only inside a catch block.
CaughtException DescribeCurrentException(std::string where);
// Logs the exception being handled as "<what happened>: <type>: <message>" with `context`, and
// hands it to the installed handler. Call only inside a catch block.
void ReportCurrentException(const std::string& happened, std::string where, const class SceneObject* context);

std::string DemangledTypeName(const std::type_info& type);

}  // namespace Engine
