// The cost of sound in the busiest moment of a level, the crash: starting the burst of voices it
// raises in one frame (main thread), rendering every effect and the music at start-up, and the
// library's mixing thread with every channel sounding over the music (on its dummy output, so
// the mixing runs at the real-time pace of a sound card).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/assets/ContentData.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "game/audio/SoundCues.h"

namespace {

using namespace Engine::Audio;
using Game::Scripts::Audio::SoundCues;

const SoundCues& Cues() {
  static const SoundCues cues = SoundCues::Load(Engine::ContentData::File("audio.json"));
  return cues;
}

std::unique_ptr<AudioMixer> OpenWithEffects() {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = AudioMixer::Open({.driver = "dummy"}, &error);
  if (!mixer) return nullptr;
  for (const auto& [name, recipe] : Cues().recipes) mixer->AddEffect(name, RenderEffect(recipe), Cues().Cue(name).maxVoices);
  if (Cues().music) mixer->SetMusic(RenderMusic(*Cues().music));
  return mixer;
}

double ProcessCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One crash frame as a level raises it: ten obstacle breaks, ten bone hits and breaks, a landing.
void BM_CrashBurst(benchmark::State& state) {
  auto mixer = OpenWithEffects();
  if (!mixer) return state.SkipWithError("no dummy audio output");
  int voices = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) voices += mixer->PlayEffect("break_tier1", 0.75f, 0.95f + 0.01f * static_cast<float>(i), 0.1f);
    for (int i = 0; i < 5; ++i) voices += mixer->PlayEffect("bone_hit", 0.6f, 1.0f, -0.1f);
    for (int i = 0; i < 5; ++i) voices += mixer->PlayEffect("bone_break", 0.75f, 1.0f, 0.0f);
    voices += mixer->PlayEffect("land", 0.9f, 1.0f, 0.0f);
  }
  benchmark::DoNotOptimize(voices);
  state.counters["voices_per_burst"] = 21;
}
BENCHMARK(BM_CrashBurst)->Unit(benchmark::kMicrosecond);

void BM_RenderEverySoundAtStartUp(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t frames = 0;
    for (const auto& [name, recipe] : Cues().recipes) frames += RenderEffect(recipe).Frames();
    if (Cues().music) frames += RenderMusic(*Cues().music).Frames();
    benchmark::DoNotOptimize(frames);
  }
}
BENCHMARK(BM_RenderEverySoundAtStartUp)->Unit(benchmark::kMillisecond);

// Share of one core the mixing thread takes while the music plays and every channel sounds
// (refilled as voices end); the main thread sleeps meanwhile, so the process's CPU time is the
// mixer's.
void BM_MixingThreadWhileEveryChannelSounds(benchmark::State& state) {
  auto mixer = OpenWithEffects();
  if (!mixer) return state.SkipWithError("no dummy audio output");
  // One effect allowed every channel, so the refill below can fill them all.
  mixer->AddEffect("busy", RenderEffect(Cues().recipes.at("break_tier2")), 24);
  mixer->PlayMusic(0.0, 0.35f);
  double share = 0;
  for (auto _ : state) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    double idleMain = 0;
    for (int tick = 0; tick < 100; ++tick) {
      const double before = ProcessCpuSeconds();
      while (mixer->SoundingVoices() < 24) mixer->PlayEffect("busy", 0.5f, 0.7f, 0.0f);
      idleMain -= ProcessCpuSeconds() - before;  // the refills are the main thread's, not the mixer's
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    share = (ProcessCpuSeconds() - cpuStart + idleMain) / wall;
  }
  state.counters["mixer_core_percent"] = share * 100.0;
}
BENCHMARK(BM_MixingThreadWhileEveryChannelSounds)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
