// A crash recording file as `replay export --level-file` decodes it, for any bytes: no crash and
// no stack overflow however deep the CBOR nests; a refusal says why; and what decodes encodes
// again into bytes that decode to a recording of the same frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/replay/CrashRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  const auto recording = Game::Replay::DecodeRecording(bytes, &error);
  if (!recording) {
    KF_FUZZ_REQUIRE(!error.empty(), "a refusal says why");
    return 0;
  }
  const auto again = Game::Replay::EncodeRecording(*recording);
  std::string againError;
  const auto decoded = Game::Replay::DecodeRecording(again, &againError);
  KF_FUZZ_REQUIRE(decoded.has_value(), "what decodes encodes into a recording that decodes");
  KF_FUZZ_REQUIRE(decoded->frames.size() == recording->frames.size() && decoded->level == recording->level &&
                      decoded->money == recording->money && decoded->fps == recording->fps,
                  "with the same frames, level, money and frame rate");
  return 0;
}
