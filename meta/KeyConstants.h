#pragma once
// The keys of the stored settings. Every key the game stores starts with "#".

namespace boltworks
{

struct KeyConstants
{
    KeyConstants() = delete;

    static constexpr const char* Level = "#level";
    static constexpr const char* Levels = "#levels";
    static constexpr const char* FakeLevel = "#fake_level";
    static constexpr const char* FirstStart = "#first_game";
    static constexpr const char* Audio = "#audio";
    static constexpr const char* Vibration = "#vibration";
    /// Colour-blind mode: a symbol per colour on screws and boxes.
    static constexpr const char* ColorBlind = "#colorblind";
    static constexpr const char* Money = "#money";
    /// Prefix of the booster stock keys: "#ability_" followed by the booster's name.
    static constexpr const char* Ability = "#ability_";
    static constexpr const char* Tutorial1 = "#tutorial_1";
    static constexpr const char* Tutorial2 = "#tutorial_2";
    static constexpr const char* Tutorial3 = "#tutorial_3";
    static constexpr const char* Tutorial4 = "#tutorial_4";
    static constexpr const char* AllOpen = "#all_open";
};

} // namespace boltworks
