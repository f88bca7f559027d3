#pragma once
// The headless automation mode: runs the real scenes in fixed frames of 1/60 s,
// feeds them scripted input and prints state lines as JSON.

#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/StateReport.h"
#include "data/LevelFile.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"

namespace app
{

/// Exit codes of the binary.
inline constexpr int ExitOk = 0;
/// Bad content, level file or scene (also a script naming a scene or bolt that is not there).
inline constexpr int ExitBadContent = 1;
/// Bad command line or script.
inline constexpr int ExitBadInput = 2;

/// Checks what a script names against the content before it runs: every scene it loads must be registered
/// and build from a good level file, and every bolt it taps must exist in some level it could reach
/// (`commandLineLevel`, or a level of the index). Returns one message when something is missing.
std::optional<std::string> CheckScriptNames(const Script& script, const platform::SceneManager& scenes,
                                            const boltworks::GameContent& content,
                                            const boltworks::LevelFile* commandLineLevel);

class Automation
{
public:
    /// State lines go to `out`, messages to `err`; both must outlive it.
    Automation(platform::Runtime& runtime, std::ostream& out, std::ostream& err);
    /// Unloads the running scene while the hooks into it can still report.
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    /// Builds the scene called `scene` before the first frame, then runs that frame.
    void Start(const std::string& scene);
    /// Runs `frames` frames (fewer when the game quits).
    void RunFrames(int frames);
    /// Prints one state line.
    void PrintState();
    /// Runs the commands in order; the exit code (a bolt not in the running level stops the run).
    int Run(const Script& script);
    /// What a streamed line is checked with before it runs (CheckScriptNames with the run's content).
    using NameCheck = std::function<std::optional<std::string>(const Script&)>;
    /// Runs the commands of `in` one line at a time, each as soon as it has arrived, until the input
    /// ends or the game quits; a line is parsed and checked on its own, so the lines before a bad one
    /// have run. The exit code, as for Run.
    int RunStream(std::istream& in, const NameCheck& check);

private:
    void Step();
    /// Runs one command; false (with a message) when it cannot be carried out.
    bool Execute(const Script& script, const Command& command);
    std::optional<platform::Vec2> BoltPoint(const Script& script, const Command& command);
    /// The centre of the named button of the running scene; nothing (with a message) when it has none.
    std::optional<platform::Vec2> ButtonPoint(const Script& script, const Command& command);
    bool Type(const Script& script, const Command& command);
    void Touches(const Command& command);

    platform::Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    StateReport report_;
    bool quit_ = false;
    /// Where the scripted touches are held now, by id.
    std::vector<platform::Vec2> touches_;
};

} // namespace app
