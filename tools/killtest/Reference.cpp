/*
 * Drives a child game process in lockstep: commands go out as JSON lines, and one state line is
 * read back per batch. Do is a batch of one, and DoAll records a batch only once its answer has
 * parsed as an object. The first failure fills problem_, which turns later DoAll calls into no-ops
 * that return the last state. Finish comes last, since it closes the child's input.
 */
#include "tools/killtest/Reference.h"

namespace killtest
{

namespace
{
// Longer than any command of a round takes, even under the sanitizers on a busy machine.
constexpr std::chrono::seconds Answer{120};
using Clock = std::chrono::steady_clock;
} // namespace

Json Comparable(const Json& state)
{
    return {{"scene", state["scene"]}, {"level", state["level"]}, {"prefs", state["prefs"]}};
}

Reference::Reference(const std::vector<std::string>& argv, const std::filesystem::path& err)
    : child_(harness::Child::StartPiped(argv, err, true)), err_(err)
{
    if (!child_) problem_ = "cannot start " + argv.front();
}

const Json& Reference::Do(const Json& command)
{
    return DoAll({command});
}

const Json& Reference::DoAll(const std::vector<Json>& commands)
{
    // The empty check also protects commands.back() below.
    if (!Ok() || commands.empty()) return state_;
    const auto began = Clock::now();
    std::string step;
    for (const Json& c : commands)
        step += c.dump() + "\n";
    const Json& command = commands.back();
    std::string line;
    // The state request is sent but left out of step, so steps_ holds only the caller's commands.
    if (!child_->Send(step + "{\"do\":\"state\"}\n"))
        problem_ = "the game stopped taking commands";
    else
        switch (child_->ReadLine(line, Answer))
        {
        case harness::LineRead::Line:
            break;
        case harness::LineRead::End:
            problem_ =
                "the game ended instead of answering " + command.dump() + ": " + harness::ReadText(err_);
            break;
        case harness::LineRead::Timeout:
            problem_ = "the game gave no state line for " + command.dump();
            break;
        }
    if (!Ok()) return state_;
    // With exceptions off, malformed text gives a discarded value, which fails the object check
    // too.
    Json state = Json::parse(line, nullptr, false);
    if (!state.is_object())
    {
        problem_ = "the state line after " + command.dump() + " is not a JSON object";
        return state_;
    }
    // All four lists grow together, so one index means the same state line in each.
    took_.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began));
    steps_.push_back(std::move(step));
    prefs_.push_back(state["prefs"]);
    boards_.push_back(Comparable(state));
    // Moved last, because the lines above still read state.
    state_ = std::move(state);
    return state_;
}

bool Reference::Finish()
{
    if (!child_) return false;
    child_->CloseInput();
    std::string line;
    // Reads leftover output up to the end or a timeout, so a full pipe cannot block the game's
    // exit.
    while (child_->ReadLine(line, Answer) == harness::LineRead::Line)
    {
    }
    const harness::Ending ending = child_->Wait();
    const std::string said = harness::ReadText(err_);
    // An empty exitCode also compares unequal to 0, so death by signal counts as failure; an
    // earlier problem is kept.
    if (Ok() && (ending.exitCode != 0 || !said.empty()))
        problem_ = "the reference run ended with " +
                   (ending.exitCode ? "exit code " + std::to_string(*ending.exitCode)
                                    : "signal " + std::to_string(ending.signal)) +
                   (said.empty() ? "" : ": " + said);
    return Ok();
}

} // namespace killtest
