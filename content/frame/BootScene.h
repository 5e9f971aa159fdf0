// The boot scene: the service hub (on a child of a root that survives scene loads, with the
// remote config and the pixel's web view below it) and the bootstrapper on its own object, which
// loads the main scene once the services are up.
#pragma once

namespace Engine {
class World;
}

namespace Content {

void BuildBootScene(Engine::World& world);

}  // namespace Content
