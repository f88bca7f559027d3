#pragma once
// A level played to its end through the real scene: a win on one red bolt, a
// loss on a row of three wait slots, and the end screens' parts at hand.

#include "meta/KeyConstants.h"
#include "tests/play/HudFixture.h"
#include "ui/RouletteView.h"

namespace play
{

class EndFixture : public HudFixture
{
protected:
    using EndScreen = boltworks::CanvasManager::EndScreen;

    /// One red bolt and its open box; three wait slots.
    static boltworks::LevelFile OneRed()
    {
        return PlateLevel({FrontBolt("Red", 0.0f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red})}, 1,
                          3);
    }
    /// A red bolt with its open box and a blue one whose box is locked; three wait slots.
    static boltworks::LevelFile RedAndLockedBlue()
    {
        return PlateLevel(
            {FrontBolt("Red", -0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
             FrontBolt("Blue", 0.2f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue})},
            1, 3);
    }

    /// Taps `bolt` `times` times, a few frames apart.
    void TapTimes(const std::string& bolt, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            Tap(bolt);
            Step(3);
        }
    }
    /// Runs frames until an end screen opens; returns the frame it opened in.
    int StepToEnd()
    {
        for (int i = 0; i < 1200 && Canvas().OpenEndScreen() == EndScreen::None; ++i)
            Step();
        EXPECT_NE(Canvas().OpenEndScreen(), EndScreen::None);
        return frame;
    }
    /// Plays OneRed to its win; returns the frame the win screen opened in.
    int PlayToWin()
    {
        TapTimes("Red", 3);
        return StepToEnd();
    }
    /// Runs frames until something that started in frame `first` reaches `seconds`.
    void StepTo(int first, float seconds) { Step(first + Frames(seconds) - frame); }
    void StepToJustBefore(int first, float seconds) { Step(first + Frames(seconds) - 1 - frame); }

    boltworks::RouletteView& Roulette()
    {
        return *runtime.ActiveScene()->FindFirst<boltworks::RouletteView>(true);
    }
    /// Stops the sweep and puts the cursor at `x`; the next frame reads it.
    void HoldCursorAt(float x)
    {
        runtime.GetTweens().KillTweensOf(*Roulette().cursor);
        Roulette().SetCursorX(x);
        Step();
    }
    int Money() { return Stored(boltworks::KeyConstants::Money); }
};

} // namespace play
