#include "platform/StackText.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Platform {

namespace {

// "binary(_ZN3Foo3barEv+0x1c) [0x...]" -> "Foo::bar()+0x1c"; lines without a symbol stay as given.
std::string Demangled(const char* symbol) {
  std::string line = symbol;
  const auto open = line.find('(');
  const auto plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !name) return line;
  const auto close = line.find(')', plus);
  return std::string(name.get()) + line.substr(plus, close == std::string::npos ? std::string::npos : close - plus);
}

}  // namespace

std::string StackText() {
  void* frames[48];
  const int count = ::backtrace(frames, 48);
  if (count <= 1) return "(no stack trace)";
  std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
  if (!symbols) return "(no stack trace)";
  std::string out;
  bool leading = true;
  for (int i = 1; i < count; ++i) {  // frame 0 is this function
    const std::string frame = Demangled(symbols.get()[i]);
    // The wrappers that ask for the stack are not part of it, inlined or not.
    if (leading && (frame.find("StackTrace") != std::string::npos || frame.find("StackText") != std::string::npos))
      continue;
    leading = false;
    out += "\n  at " + frame;
  }
  return out;
}

}  // namespace Platform
