// HUD elements the level and the character talk to (one header each).
#pragma once

#include "game/ui/hud/DamageFrameController.h"
#include "game/ui/hud/DamagedBoneDisplayController.h"
#include "game/ui/hud/EncouragementMessageController.h"
#include "game/ui/hud/SmashCamController.h"
#include "game/ui/panels/UpgradeUiController.h"
#include "game/ui/hud/HeightDisplayController.h"
