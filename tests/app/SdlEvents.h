#pragma once
// Device events pushed into SDL's queue, as the real mouse would send them.

#include <SDL.h>

namespace sdl_events
{

/// A left-button press or release at a window pixel (origin top-left).
inline void PushMouse(Uint32 type, SDL_Point at)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

} // namespace sdl_events
