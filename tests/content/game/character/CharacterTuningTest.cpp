// The authored character against the game's targets: how many backward rolls a fresh player's
// hold earns, launched in open air so that the spin dies down before anything is hit.
#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "content/game/character/CharacterFixture.h"

namespace {

using Game::Scripts::Behaviours::PlayerCharacterBehaviour;

class CharacterTuning : public CharacterTest::CharacterFixture {};

TEST_F(CharacterTuning, AFreshPlayerHoldingAboutTwoAndAHalfSecondsCompletesAboutThreeRolls) {
  struct Case {
    float hold;  // seconds
    int fewest, most;
  };
  for (const Case& c : {Case{1.5f, 1, 2}, Case{2.5f, 3, 3}, Case{3.0f, 4, 5}}) {
    SCOPED_TRACE(c.hold);
    TearDown();
    SetUp();
    PlayerCharacterBehaviour& player = SpawnPlayer({0, 500, 0});
    RunFrames(2);
    Press();
    const double pressed = World().TimeData().time;
    double launched = -1;
    float turned = 0;  // radians
    auto frame = [&] {
      World().RunFrame();
      if (launched < 0 && !player.playerRb->IsKinematic()) launched = World().TimeData().time - pressed;
      turned += player.playerRb->AngularVelocity().x / 60.0f;
    };
    for (int i = 0; i < static_cast<int>(c.hold * 60); ++i) frame();
    Release();
    for (int i = 0; i < 600 && (i < 2 || player.playerRb->AngularVelocity().x != 0.0f); ++i) frame();
    const double stopped = World().TimeData().time - pressed;
    RunFrames(30);
    const int rolls = player.rotationAccumulator->Rolls();
    std::printf("[ tuning ] hold %.1f s: launched after %.2f s, turned %.0f degrees, spin over after %.2f s: %d rolls\n",
                c.hold, launched, turned * Engine::RAD2DEG, stopped, rolls);
    EXPECT_GE(rolls, c.fewest);
    EXPECT_LE(rolls, c.most);
  }
}

}  // namespace
