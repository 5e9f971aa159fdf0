// HUD elements the level and the character talk to (one header each).
#pragma once

#include "game/ui/DamageFrameController.h"
#include "game/ui/DamagedBoneDisplayController.h"
#include "game/ui/EncouragementMessageController.h"
#include "game/ui/SmashCamController.h"
#include "game/ui/UpgradeUiController.h"
#include "game/ui/HeightDisplayController.h"
