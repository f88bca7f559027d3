/*
 * Plays impacts through SDL, on a haptic device if one can rumble and otherwise on a game
 * controller. The constructor picks the device once and keeps it until destruction, so at most one
 * of the two handles is set. Play looks up strength and duration for the impact and sends them to
 * whichever handle is there, or does nothing.
 */
#include "platform/feedback/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

namespace platform
{

struct SdlHaptics::Device
{
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
    std::string name;
};

Rumble RumbleFor(Impact impact)
{
    switch (impact)
    {
    case Impact::Light:
        return {0.3f, 12};
    case Impact::Medium:
        return {0.55f, 22};
    case Impact::Heavy:
        return {0.9f, 40};
    }
    return {0.0f, 0};
}

namespace
{
// Returns the first device that passes both rumble checks. On success the haptic subsystem stays
// running and the caller owes both the close and the quit; on failure everything opened here is
// undone.
SDL_Haptic* OpenRumbleHaptic(std::string& name)
{
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i)
    {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
        {
            const char* deviceName = SDL_HapticName(i);
            name = deviceName ? deviceName : "haptic device";
            return haptic;
        }
        SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

// Follows the same ownership rule as OpenRumbleHaptic, for the game controller subsystem.
SDL_GameController* OpenRumbleController(std::string& name)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE)
        {
            const char* controllerName = SDL_GameControllerName(controller);
            name = controllerName ? controllerName : "game controller";
            return controller;
        }
        SDL_GameControllerClose(controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}
} // namespace

SdlHaptics::SdlHaptics() : device_(std::make_unique<Device>())
{
    device_->haptic = OpenRumbleHaptic(device_->name);
    if (!device_->haptic) device_->controller = OpenRumbleController(device_->name);
}

SdlHaptics::~SdlHaptics()
{
    if (device_->haptic)
    {
        // The handle is closed before its subsystem is shut down, and the quit pairs with the init
        // that the successful open left standing.
        SDL_HapticClose(device_->haptic);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    if (device_->controller)
    {
        SDL_GameControllerClose(device_->controller);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlHaptics::Play(Impact impact)
{
    const Rumble rumble = RumbleFor(impact);
    if (device_->haptic)
        SDL_HapticRumblePlay(device_->haptic, rumble.strength, rumble.milliseconds);
    else if (device_->controller)
    {
        // Scales 0 to 1 onto SDL's 16-bit motor range: a medium impact's 0.55 becomes 36044. The
        // clamp keeps the cast within range, and both motors get the same value.
        const auto strength = static_cast<Uint16>(std::clamp(rumble.strength, 0.0f, 1.0f) * 0xFFFF);
        SDL_GameControllerRumble(device_->controller, strength, strength, rumble.milliseconds);
    }
}

bool SdlHaptics::HasRumble() const
{
    return device_->haptic || device_->controller;
}

std::string SdlHaptics::DeviceName() const
{
    return device_->name;
}

std::unique_ptr<Haptics> OpenHaptics()
{
    return std::make_unique<SdlHaptics>();
}

} // namespace platform
