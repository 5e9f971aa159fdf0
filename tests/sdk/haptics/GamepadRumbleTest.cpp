// The desktop haptics: presets rumble a connected gamepad (an SDL virtual gamepad here), the
// global switch silences it, every call still reaches the game's haptics record, and without a
// gamepad nothing rumbles and the log says so once.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/haptics/SdlRumbleHaptics.h"

namespace Sdk::Haptics {
namespace {

// Plays haptics against a virtual SDL gamepad and checks what its motors were told and what the
// wrapped record heard. VirtualGamepad registers OnRumble with SDL, and OnRumble writes the last
// strengths and a call count into the test's Felt. Tests with a gamepad declare the Felt first,
// then the pad, then the haptics, so the pad is there when the haptics look for one and the Felt
// outlives the pad. The remaining tests cover a machine without a gamepad and the pulse values
// alone.
struct Felt {
  int calls = 0;
  Uint16 low = 0, high = 0;
};

// SDL calls this with the desc's userdata, here the Felt. Each call overwrites the strengths, so
// only the latest rumble can be read back. Returning 0 tells SDL the rumble worked.
int SDLCALL OnRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* felt = static_cast<Felt*>(userdata);
  ++felt->calls;
  felt->low = low;
  felt->high = high;
  return 0;
}

// A gamepad SDL believes is plugged in, for as long as the object lives.
struct VirtualGamepad {
  // Only the address of `felt` is kept, so it must live longer than this object.
  explicit VirtualGamepad(Felt& felt) {
    // SDL counts subsystem starts, so this one is paired with the quit in the destructor and
    // leaves other users of the subsystem running.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc;
    // Zeroing comes before the fields are filled, so that the callbacks not set here are null
    // rather than stray pointers.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Test Pad";
    desc.userdata = &felt;
    desc.Rumble = OnRumble;
    // SDL returns a negative value on failure, which the tests check before going on and the
    // destructor checks before detaching.
    index = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualGamepad() {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  int index = -1;
};

TEST(GamepadRumble, PresetsRumbleTheGamepadAsTheirPulsesSay) {
  Engine::World world;
  Felt felt;
  VirtualGamepad pad(felt);
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  RecordingHaptics record;
  SdlRumbleHaptics rumble(record);
  ASSERT_TRUE(rumble.HasGamepad());
  rumble.PlayPreset(HapticPreset::HeavyImpact);
  EXPECT_EQ(rumble.RumblesPlayed(), 1);
  // Pulses run from 0 to 1 and SDL's motors from 0 to 65535; the tolerance of 1 allows for
  // rounding either way.
  EXPECT_NEAR(felt.low, PulseFor(HapticPreset::HeavyImpact).low * 65535, 1);
  EXPECT_NEAR(felt.high, PulseFor(HapticPreset::HeavyImpact).high * 65535, 1);
  // The second argument splits the first between the motors: low gets 0.8 * (1 - 0.25) = 0.6 and
  // high gets 0.8 * 0.25 = 0.2.
  rumble.PlayConstant(0.8f, 0.25f, 0.5f);
  EXPECT_NEAR(felt.low, 0.6f * 65535, 1);
  EXPECT_NEAR(felt.high, 0.2f * 65535, 1);
  EXPECT_EQ(record.PlayedCount(), 2) << "the record hears every call";
}

TEST(GamepadRumble, TheGlobalSwitchSilencesIt) {
  Engine::World world;
  Felt felt;
  VirtualGamepad pad(felt);
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  RecordingHaptics record;
  SdlRumbleHaptics rumble(record);
  rumble.SetEnabled(false);
  EXPECT_FALSE(rumble.Enabled());
  // The switch is passed on to the wrapped record too.
  EXPECT_FALSE(record.Enabled());
  rumble.PlayPreset(HapticPreset::Failure);
  EXPECT_EQ(rumble.RumblesPlayed(), 0);
  EXPECT_EQ(felt.high, 0);
  rumble.SetEnabled(true);
  rumble.PlayPreset(HapticPreset::Success);
  EXPECT_EQ(rumble.RumblesPlayed(), 1);
  EXPECT_GT(felt.high, 0);
}

TEST(GamepadRumble, WithoutAGamepadDoesNothingAndSaysSoOnce) {
  Engine::World world;
  // The capture starts before the haptics are built, so the message is counted whether it comes
  // from the constructor or from a call.
  Engine::ScopedLogCapture log;
  RecordingHaptics record;
  SdlRumbleHaptics rumble(record);
  ASSERT_FALSE(rumble.HasGamepad());
  rumble.PlayPreset(HapticPreset::LightImpact);
  rumble.PlayPreset(HapticPreset::MediumImpact);
  rumble.Stop();
  EXPECT_EQ(rumble.RumblesPlayed(), 0);
  EXPECT_EQ(record.PlayedCount(), 2);
  int told = 0;
  for (const auto& e : log.Sink().entries)
    if (e.message.find("no gamepad") != std::string::npos) ++told;
  EXPECT_EQ(told, 1);
}

TEST(GamepadRumble, PulsesGrowWithTheImpact) {
  const auto strength = [](HapticPreset p) { return PulseFor(p).low + PulseFor(p).high; };
  EXPECT_LT(strength(HapticPreset::LightImpact), strength(HapticPreset::MediumImpact));
  EXPECT_LT(strength(HapticPreset::MediumImpact), strength(HapticPreset::HeavyImpact));
  for (HapticPreset p : {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure,
                         HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
                         HapticPreset::RigidImpact, HapticPreset::SoftImpact}) {
    const RumblePulse pulse = PulseFor(p);
    EXPECT_GT(pulse.milliseconds, 0);
    EXPECT_LE(pulse.milliseconds, 300);
    EXPECT_LE(std::max(pulse.low, pulse.high), 1.0f);
  }
  // With no amplitude both motors stay at rest, whatever the sharpness.
  const RumblePulse quiet = PulseFor(0, 0.5f, 1);
  EXPECT_EQ(quiet.low + quiet.high, 0.0f);
  // The length is given in seconds and kept in milliseconds; the 300 ms ceiling above applies to
  // presets, not to constant rumbles.
  EXPECT_EQ(PulseFor(1, 0.5f, 2).milliseconds, 2000);
}

}  // namespace
}  // namespace Sdk::Haptics
