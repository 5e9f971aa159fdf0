// The comma-separated helpers of the remote values: any text, no crash, no exception; one
// element per comma-separated part, and what they read, written back with ElementsToString and
// read again, is the same list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"
#include "services/remoteconfig/Utilities.h"

namespace {

using Tarnwick::Ostravane::ABTRConfig::Utilities;

std::size_t PartsOf(const std::string& csv) {
  std::size_t parts = 1;
  for (char c : csv) parts += c == ',';
  return parts;
}

// "[a, b]" back into "a, b", the form the helpers read.
template <class T>
std::string Rewritten(const std::vector<T>& elements) {
  const std::string text = Utilities::ElementsToString(elements);
  KF_FUZZ_REQUIRE(text.size() >= 2 && text.front() == '[' && text.back() == ']', "a list is written in brackets");
  return text.substr(1, text.size() - 2);
}

template <class T, class Read>
void RoundTrips(const std::string& csv, Read read) {
  const std::vector<T> first = read(csv);
  KF_FUZZ_REQUIRE(first.size() == PartsOf(csv), "one element per comma-separated part");
  KF_FUZZ_REQUIRE(read(Rewritten(first)) == first, "a written list reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput::SharedWorld();
  FuzzInput::Quiet();
  const std::string csv(reinterpret_cast<const char*>(data), size);
  RoundTrips<int>(csv, Utilities::CSVToIntegerArray);
  RoundTrips<float>(csv, Utilities::CSVToFloatArray);
  RoundTrips<bool>(csv, Utilities::CSVToBoolArray);
  RoundTrips<std::int64_t>(csv, Utilities::CSVToLongArray);

  const std::vector<std::string> texts = Utilities::CSVToStringArray(csv);
  KF_FUZZ_REQUIRE(!texts.empty(), "a list of texts has at least one element");
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) joined += (i ? Utilities::STRINGSEPERATOR : "") + texts[i];
  const auto first = csv.find_first_not_of('"');
  const std::string inner = first == std::string::npos ? "" : csv.substr(first, csv.find_last_not_of('"') - first + 1);
  KF_FUZZ_REQUIRE(joined == inner, "the texts joined again are the text inside the outer quotes");
  Utilities::ElementsToString(texts);
  return 0;
}
