#pragma once
// A level with its whole interface: the interface's input phase runs as in
// the game, presses land on the interface's buttons by their names, the level
// list holds an entry for the level with the boosters a test offers, and
// "Main Menu" and a next level are there to be loaded.

#include <string>

#include "meta/KeyConstants.h"
#include "meta/SaveExtension.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiNames.h"
#include "tests/play/PlayFixture.h"
#include "ui/AbilityType.h"

namespace play
{

/// Which boosters the level's entry offers.
struct Offered
{
    bool addSlot = false;
    bool recolor = false;
    bool magnet = false;
};

class HudFixture : public PlayFixture
{
protected:
    static constexpr const char* NextLevel = "Next Level";

    HudFixture();

    /// Builds `level` with an entry that offers `offered`; stored values set before come first.
    void LoadWith(const boltworks::LevelFile& level, Offered offered = {});
    /// A press and release at the centre of the named button (whatever covers it gets the press).
    void TapButton(const std::string& name);
    platform::Button& Button(const std::string& name);
    /// Where a named widget's centre lies on screen.
    platform::Vec2 CentreOf(const std::string& name);
    /// Whether the named object is shown.
    bool Shown(const std::string& objectName);
    /// A shown button that takes presses.
    bool Works(const std::string& buttonName);
    /// The text of a named label.
    std::string Text(const std::string& labelName);
    int Stored(const std::string& key) { return runtime.GetSettings().GetInt(key, 0); }
    void Store(const std::string& key, int value) { runtime.GetSettings().SetInt(key, value); }
    int Stock(boltworks::AbilityType type) { return Stored(boltworks::AbilityKey(type)); }
    /// Moves an interface node so its centre covers `pixel` (a bolt behind it, say).
    void CoverPixel(const std::string& nodeName, platform::Vec2 pixel);
    std::string SceneName() { return runtime.Scenes().ActiveSceneName(); }
};

} // namespace play
