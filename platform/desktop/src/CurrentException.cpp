/*
 * Asks the C++ ABI for the type of the exception being handled.
 */
#include "platform/CurrentException.h"

#include <cxxabi.h>

namespace Platform {

const std::type_info* CurrentExceptionType() { return abi::__cxa_current_exception_type(); }

}  // namespace Platform
