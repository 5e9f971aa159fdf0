// The type of the exception being handled. The desktop asks the C++ runtime; the browser build's
// exceptions are the browser's, with no runtime call to ask, so it rethrows and names what a
// std::exception handler sees.
#pragma once

#include <typeinfo>

namespace Platform {

// Null when no exception is being handled or its type cannot be told. Call inside a handler.
const std::type_info* CurrentExceptionType();

}  // namespace Platform
