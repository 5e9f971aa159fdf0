// Parsing JSON and CBOR that comes from outside the build (settings files, remote answers, the
// store, records, crash recordings) with a ceiling on nesting, checked while parsing: a document
// nested deeper than any of our formats needs is refused before it can exhaust the stack of the
// parser or of whatever walks the value later. Not for values the code builds itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::BoundedJson {

// Deeper than every format we read (the deepest, a crash recording, needs five levels).
inline constexpr std::size_t MAX_DEPTH = 32;

template <class BasicJson>
struct Parsed {
  BasicJson value;     // discarded() when the text was refused
  std::string error;   // empty when the text parsed
  std::size_t byte = 0;  // where the refusal happened (1-based, as the parser counts)
  bool Ok() const { return error.empty(); }
};

namespace Detail {

// Builds the value as the library's own DOM builder does, and stops the parse at the first
// container that opens past MAX_DEPTH or at the first syntax error.
template <class BasicJson>
class DepthLimitedSax {
 public:
  using number_integer_t = typename BasicJson::number_integer_t;
  using number_unsigned_t = typename BasicJson::number_unsigned_t;
  using number_float_t = typename BasicJson::number_float_t;
  using string_t = typename BasicJson::string_t;
  using binary_t = typename BasicJson::binary_t;

  DepthLimitedSax(BasicJson& root, std::string& error, std::size_t& byte)
      : _dom(root, false), _error(error), _byte(byte) {}

  bool null() { return _dom.null(); }
  bool boolean(bool v) { return _dom.boolean(v); }
  bool number_integer(number_integer_t v) { return _dom.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return _dom.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return _dom.number_float(v, s); }
  bool string(string_t& v) { return _dom.string(v); }
  bool binary(binary_t& v) { return _dom.binary(v); }
  bool key(string_t& v) { return _dom.key(v); }
  bool start_object(std::size_t n) { return Open() && _dom.start_object(n); }
  bool end_object() { return Close() && _dom.end_object(); }
  bool start_array(std::size_t n) { return Open() && _dom.start_array(n); }
  bool end_array() { return Close() && _dom.end_array(); }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Exception& e) {
    _byte = position;
    _error = e.what();
    return false;
  }

 private:
  bool Open() {
    if (++_depth <= MAX_DEPTH) return true;
    _error = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    _byte = 0;
    return false;
  }
  bool Close() {
    --_depth;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<BasicJson> _dom;
  std::string& _error;
  std::size_t& _byte;
  std::size_t _depth = 0;
};

template <class BasicJson, class Iterator>
Parsed<BasicJson> Run(Iterator first, Iterator last, nlohmann::detail::input_format_t format, bool comments) {
  Parsed<BasicJson> out;
  DepthLimitedSax<BasicJson> sax(out.value, out.error, out.byte);
  const bool ok = BasicJson::sax_parse(first, last, &sax, format, true, comments);
  if (!ok || !out.error.empty()) {
    if (out.error.empty()) out.error = "does not parse";
    out.value = BasicJson(nlohmann::detail::value_t::discarded);
  }
  return out;
}

}  // namespace Detail

// One JSON document (comments allowed only when asked). The parser would take a NUL byte for the
// end of the text and ignore what follows, so a NUL anywhere refuses the text.
template <class BasicJson = nlohmann::json>
Parsed<BasicJson> Parse(std::string_view text, bool comments = false) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    Parsed<BasicJson> out;
    out.value = BasicJson(nlohmann::detail::value_t::discarded);
    out.error = "a NUL byte at byte " + std::to_string(nul + 1);
    out.byte = nul + 1;
    return out;
  }
  return Detail::Run<BasicJson>(text.begin(), text.end(), nlohmann::detail::input_format_t::json, comments);
}

// One CBOR item.
template <class BasicJson = nlohmann::json>
Parsed<BasicJson> ParseCbor(const std::vector<std::uint8_t>& bytes) {
  return Detail::Run<BasicJson>(bytes.begin(), bytes.end(), nlohmann::detail::input_format_t::cbor, false);
}

}  // namespace Engine::BoundedJson
