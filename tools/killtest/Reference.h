#pragma once
// The kill test's reference run: the game driven through the automation
// mode's stream one command at a time, each answered by a state line. What it
// keeps becomes the round's script (replayed by the run that is killed), the
// stored states the script passes through, how long each command took, and
// the windows of the script (its moments of interest: a purchase, a reward, a
// revive) in which it asked for a state line after every frame.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/harness/Process.h"

namespace killtest
{

using Json = nlohmann::json;

/// A run of lines [first, last] (indices into the state lines) asked for frame by frame.
struct Window
{
    std::size_t first = 0;
    std::size_t last = 0;
};

class Reference
{
public:
    /// Starts the game on `argv` (which must include --stream); its stderr goes to `err`.
    Reference(const std::vector<std::string>& argv, const std::filesystem::path& err);

    /// Runs `command` and returns the state line after it. After a failure (see Ok) nothing more runs
    /// and the last state is returned again.
    const Json& Do(const Json& command);
    /// Runs the commands one after the other with one state line after the last (for stretches that
    /// store nothing, where a line after each would only cost time).
    const Json& DoAll(const std::vector<Json>& commands);
    /// Runs `command`, then single frames with a state line after each, `frames` of them or until
    /// `done` holds, all inside one window. Returns whether `done` came (true when there is none).
    template <class Done> bool FrameByFrame(const Json& command, int frames, Done done);

    const Json& State() const { return state_; }
    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    /// Ends the input and waits for the game; false (with the problem) unless it ended cleanly.
    bool Finish();

    /// The script's steps, in order: the lines of one Do or DoAll (a state line followed each step).
    const std::vector<std::string>& Steps() const { return steps_; }
    /// The stored keys (`prefs`) of every state line, and the state lines' scene and board.
    const std::vector<Json>& Prefs() const { return prefs_; }
    const std::vector<Json>& Boards() const { return boards_; }
    /// How long the game took for each command and its state line.
    const std::vector<std::chrono::microseconds>& Took() const { return took_; }
    const std::vector<Window>& Windows() const { return windows_; }

private:
    std::optional<harness::Child> child_;
    std::filesystem::path err_;
    Json state_ = Json::object();
    std::string problem_;
    std::vector<std::string> steps_;
    std::vector<Json> prefs_, boards_;
    std::vector<std::chrono::microseconds> took_;
    std::vector<Window> windows_;
};

/// What a state line is compared by between the reference and the killed run: its scene, board and
/// stored keys (the rest, the event record's times among it, may differ).
Json Comparable(const Json& state);

template <class Done> bool Reference::FrameByFrame(const Json& command, int frames, Done done)
{
    Window window;
    window.first = prefs_.size();
    Do(command);
    bool came = done(state_);
    for (int i = 0; i < frames && Ok() && !came; ++i)
        came = done(Do({{"do", "frames"}, {"count", 1}}));
    window.last = prefs_.size() - 1;
    if (Ok() && window.last + 1 > window.first) windows_.push_back(window);
    return came;
}

} // namespace killtest
