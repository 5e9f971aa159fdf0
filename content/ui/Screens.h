// The screen assets ("UI/" + controller class name).
#pragma once

namespace Content {

void RegisterScreens();

}  // namespace Content
