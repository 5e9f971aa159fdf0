// A rendered sound: float samples in -1..1 at a sample rate, mono or interleaved stereo. What the
// synthesiser makes and the mixer plays; it knows nothing about either.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace Engine::Audio {

inline constexpr int SAMPLE_RATE = 44100;

struct Sound {
  int sampleRate = SAMPLE_RATE;
  int channels = 1;
  std::vector<float> samples;

  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
  float Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::fmax(peak, std::fabs(s));
    return peak;
  }
};

}  // namespace Engine::Audio
