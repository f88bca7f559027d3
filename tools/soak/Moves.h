#pragma once
// The soak bot's moves: one row of the table per kind of player action. Each
// move looks at the last state line (the bolts and boxes on screen, the
// buttons the running scene shows) and makes the commands that carry it out.

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak
{

using Json = nlohmann::json;
using Rng = std::mt19937;

/// One command of a move, and whether the state line after it must show a settled board.
struct Planned
{
    Json command;
    bool settled = false;
};

/// A wait long enough for every sequence a command can start (screw flight, box swap, wait row moves,
/// a screen's pop) to end.
inline constexpr double SettleSeconds = 4.0;

class Moves
{
public:
    /// `scenes`: every scene a load may name (the shipped levels and the menu).
    Moves(std::vector<std::string> scenes, Rng& rng);

    /// The commands of one move chosen at random for the board `state` shows; `name` says which row.
    std::vector<Planned> Next(const Json& state, std::string& name);

    /// The buttons pressed by name so far, with their counts.
    const std::map<std::string, int>& Presses() const { return presses_; }

private:
    struct Row
    {
        const char* name;
        int weight;
        /// The weight while a screen over the level (or the menu) takes the presses.
        int weightOverScreen;
        std::function<void(const Json&)> make;
    };

    void Add(Json command, bool settled = false) { planned_.push_back({std::move(command), settled}); }
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    Json Pixel();

    void TapBolt(const Json& state, bool homeless = false);
    void TapBox(const Json& state);
    void PressButton(const Json& state);
    void TapPixel();
    void Drag(const Json& state);
    void Pinch();
    void Load();
    void SetCoins();
    void SetStock();
    void Type(const Json& state);

    std::vector<std::string> scenes_;
    Rng& rng_;
    std::vector<Row> rows_;
    std::vector<Planned> planned_;
    std::map<std::string, int> presses_;
};

} // namespace soak
