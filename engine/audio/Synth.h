// Renders recipes (SoundRecipe.h) into sounds: effects in mono, the music as one seamless stereo
// loop. Pure and deterministic (the noise is seeded by the recipe); done once at start-up.
#pragma once

#include "engine/audio/Sound.h"
#include "engine/audio/SoundRecipe.h"

namespace Engine::Audio {

// As long as the longest layer; the peak is kept at or below 0.95.
Sound RenderEffect(const EffectRecipe& recipe, int sampleRate = SAMPLE_RATE);
// Exactly LoopSeconds long; notes that ring past the end go on at the start, so playing it in a
// loop has no seam. The peak is kept at or below 0.9.
Sound RenderMusic(const MusicRecipe& recipe, int sampleRate = SAMPLE_RATE);

}  // namespace Engine::Audio
