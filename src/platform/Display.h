#pragma once

namespace platform {

// Settings for the display connection that must be made before the application object exists.
void PrepareDisplay();

}  // namespace platform
