#include "platform/CurrentException.h"

#include <exception>

namespace Platform {

const std::type_info* CurrentExceptionType() {
  if (!std::current_exception()) return nullptr;
  try {
    throw;
  } catch (const std::exception& e) {
    return &typeid(e);  // the most-derived type of what was thrown
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Platform
