#pragma once
// Registers the game's scenes with the runtime: the "Main Menu", one level
// scene per level of the content index (by its scene name), and the physics
// layers they use.

#include <optional>
#include <string>

#include "data/LevelFile.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"
#include "scenes/LevelScene.h"

namespace boltworks
{

/// Names the layers "Rail", "Fly" and "Containers" and sets which of them collide.
void DefineLayers(platform::PhysicsLayers& layers);

/// The widest the game's column gets, width over height: a wider window (a desktop in landscape) shows a
/// tablet-shaped portrait column in its middle with bars at its sides.
inline constexpr float WidestScreenAspect = 3.0f / 4.0f;

/// Registers "Main Menu" (when the sequence has a level) and every level of `content.index` under its
/// scene name, and keeps the screen's column at most WidestScreenAspect wide. `content` must outlive
/// the runtime's scenes.
void RegisterGameScenes(platform::Runtime& runtime, const GameContent& content,
                        const LevelSceneOptions& options = {});

/// Registers "Main Menu" alone, when the level sequence has a level to start.
void RegisterMenuScene(platform::Runtime& runtime, const GameContent& content);
/// Registers the level of `content.index` called `name` under that scene name. Its file is read each time
/// the scene loads; `alreadyRead`, when given (the level of that file, read and checked), serves the
/// first load instead.
void RegisterIndexLevel(platform::Runtime& runtime, const GameContent& content, const std::string& name,
                        const LevelSceneOptions& options = {}, std::optional<LevelFile> alreadyRead = {});

/// Registers one already-checked level under its own name (a level file given on the command line).
void RegisterLevelScene(platform::Runtime& runtime, const GameContent& content, LevelFile level,
                        const LevelSceneOptions& options = {});

} // namespace boltworks
