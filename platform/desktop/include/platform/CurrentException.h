// The type of the exception being handled: the platform asks the C++ runtime.
#pragma once

#include <typeinfo>

namespace Platform {

// Null when no exception is being handled or its type cannot be told. Call inside a handler.
const std::type_info* CurrentExceptionType();

}  // namespace Platform
