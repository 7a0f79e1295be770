// The graphics window, drawn with SDL2. The window lives on a thread of its
// own: it takes the pictures it is handed, shows each screen row twice
// (640 x 400, as the CGA display's pixels are twice as high as wide),
// scaled by whole numbers to fit the window, and queues the keys typed into
// it. Nothing the interpreter does waits for it.
#pragma once

#include <memory>

#include "host/graphics_display.h"

namespace kalmir {

// Whether the host has a display to open a window on: one is named in the
// environment (DISPLAY, WAYLAND_DISPLAY), or SDL's video driver is chosen
// explicitly (SDL_VIDEODRIVER, as the tests do with "dummy").
bool HostDisplayNamed();

std::unique_ptr<GraphicsDisplay> MakeSdlWindow();

}  // namespace kalmir
