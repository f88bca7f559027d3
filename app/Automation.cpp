/*
 * Turns parsed script commands into queued input, scene loads, settings and state lines, and moves
 * the runtime on in fixed frames between them. Run and RunStream take one Step first and then pass
 * commands to Execute, which stops the run when it returns false. Names are checked twice:
 * CheckScriptNames compares them with the content beforehand, and BoltPoint, ButtonPoint and Type
 * look them up again in the scene that is running. Step and the quit command both set quit_, which
 * stays set and ends the command loops with ExitOk.
 */
#include "app/Automation.h"

#include <algorithm>
#include <iostream>
#include <ostream>

#include "app/UiState.h"
#include "board/BoltManager.h"
#include "data/JsonFields.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiNames.h"

namespace app
{

namespace
{
// The prefix that ties a message to its command, such as "<stdin>:3: " for the third streamed
// line.
std::string At(const Script& script, const Command& command)
{
    return script.source + ":" + std::to_string(command.line) + ": ";
}

// One line of `in` into `line`, without its end; false at the end of the input. A line longer than
// `limit` bytes sets `tooLong` (the rest of it is not read).
bool ReadLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong)
{
    line.clear();
    tooLong = false;
    // get() returns an int so that the end of the input stays distinct from a byte of value 255.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();)
    {
        if (c == '\n') return true;
        // The newline is tested first, so a line of exactly `limit` bytes still passes: with a
        // limit of 3, "abc" is read whole, while "abcd" sets tooLong at the "d".
        if (line.size() == limit)
        {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts. An empty line in the middle has already returned
    // true above, so it does not look like the end.
    return !line.empty();
}

// The first bolt with the name wins; null when the scene has none.
const boltworks::BoltManager* FindBolt(const platform::Scene& scene, const std::string& name)
{
    for (const boltworks::BoltManager* bolt : scene.FindAll<boltworks::BoltManager>(true))
        if (bolt->GetNode().Name() == name) return bolt;
    return nullptr;
}
} // namespace

std::optional<std::string> CheckScriptNames(const Script& script, const platform::SceneManager& scenes,
                                            const boltworks::GameContent& content,
                                            const boltworks::LevelFile* commandLineLevel)
{
    // Empty until the first tap on a bolt, because filling it loads each level of the index. The
    // optional tells "not read yet" from "read, and no bolts found".
    std::optional<std::set<std::string>> boltNames;
    for (const Command& c : script.commands)
    {
        if (c.kind == Command::Kind::Load)
        {
            if (!scenes.HasScene(c.scene))
                return At(script, c) + "\"load\": no scene is called \"" + c.scene + "\"";
            // The command line's level takes the place of an index level of the same name.
            const bool fromCommandLine = commandLineLevel && commandLineLevel->Name == c.scene;
            // A registered scene that is not an index level has no level file to try, so HasScene
            // is its whole check.
            if (!fromCommandLine && content.index.HasLevel(c.scene))
                if (auto level = content.index.LoadLevel(c.scene); !level)
                    return At(script, c) + "\"load\": " + level.Error();
        }
        if (c.kind == Command::Kind::Tap && !c.bolt.empty())
        {
            if (!boltNames)
            {
                boltNames.emplace();
                if (commandLineLevel)
                    for (const boltworks::BoltData& bolt : commandLineLevel->Bolts)
                        boltNames->insert(bolt.Name);
                for (const std::string& name : content.index.SceneNames())
                {
                    auto level = content.index.LoadLevel(name);
                    if (!level)
                    {
                        // A broken level elsewhere in the folder does not stop a script that never goes
                        // there; its designer still hears of it.
                        std::cerr << "boltworks: warning: " << level.Error() << "\n";
                        continue;
                    }
                    for (const boltworks::BoltData& bolt : level.Value().Bolts)
                        boltNames->insert(bolt.Name);
                }
            }
            // A bolt from any level passes here, even if another level will be running when the
            // tap comes; BoltPoint catches that case at run time.
            if (!boltNames->count(c.bolt))
                return At(script, c) + "\"tap\": no level has a bolt called \"" + c.bolt + "\"";
        }
    }
    return std::nullopt;
}

Automation::Automation(platform::Runtime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(runtime), out_(out), err_(err), report_(runtime)
{
}

Automation::~Automation()
{
    runtime_.Scenes().UnloadActive();
}

// Applies the load at once instead of leaving it to a frame, so the scene already exists when Run
// or RunStream takes its first Step.
void Automation::Start(const std::string& scene)
{
    runtime_.Scenes().LoadScene(scene);
    runtime_.Scenes().ApplyPendingLoad();
    report_.AfterFrame();
}

// One fixed frame. The report looks at the scene after each frame, so nothing here should call
// runtime_.Step directly. A quit request is latched: later frames cannot clear it.
void Automation::Step()
{
    runtime_.Step(FrameSeconds);
    report_.AfterFrame();
    quit_ = quit_ || runtime_.QuitRequested();
}

void Automation::RunFrames(int frames)
{
    for (int i = 0; i < frames && !quit_; ++i)
        Step();
}

void Automation::PrintState()
{
    // endl flushes, so a program reading the output through a pipe gets the state line before the
    // next command runs.
    out_ << report_.Take().dump() << std::endl;
}

// Finds where on the screen to press for a named bolt. It may run one frame to do so, so a tap
// right after a load can take three frames instead of two.
std::optional<platform::Vec2> Automation::BoltPoint(const Script& script, const Command& command)
{
    const auto fail = [&](const std::string& problem)
    {
        err_ << "boltworks: " << At(script, command) << "\"tap\": " << problem << "\n";
        return std::nullopt;
    };
    platform::Scene* scene = runtime_.ActiveScene();
    if (!scene) return fail("no scene is running");
    const boltworks::BoltManager* bolt = FindBolt(*scene, command.bolt);
    if (!bolt)
        return fail("the running scene \"" + scene->Name() + "\" has no bolt called \"" + command.bolt +
                    "\"");
    // Right after a load the scene's first frame still has to put the model in place.
    if (!bolt->HasStarted())
    {
        Step();
        // That frame may have quit the game, changed the scene or destroyed the bolt, so the old
        // bolt pointer is not reused. The scene is compared before it is dereferenced, as the old
        // one may be gone.
        if (quit_ || runtime_.ActiveScene() != scene || !(bolt = FindBolt(*scene, command.bolt)))
            return fail("the bolt \"" + command.bolt + "\" went away during the scene's first frame");
    }
    const auto point = BoltTapPoint(*bolt, runtime_.GetScreen());
    if (!point)
        return fail("the running scene \"" + scene->Name() + "\" has no camera to aim at \"" + command.bolt +
                    "\"");
    return point;
}

std::optional<platform::Vec2> Automation::ButtonPoint(const Script& script, const Command& command)
{
    const auto fail = [&](const std::string& problem)
    {
        err_ << "boltworks: " << At(script, command) << "\"tap\": " << problem << "\n";
        return std::nullopt;
    };
    platform::Scene* scene = runtime_.ActiveScene();
    if (!scene) return fail("no scene is running");
    // Used before and after the extra frame. The cast to Button relies on asking for Kind::Button.
    const auto find = [&]
    {
        return static_cast<platform::Button*>(
            platform::FindNamedUi(*scene, platform::UiNames::Kind::Button, command.button));
    };
    platform::Button* button = find();
    if (!button)
        return fail("the running scene \"" + scene->Name() + "\" has no button called \"" + command.button +
                    "\"");
    // Right after a load the scene's first frame still has to set its screens up.
    if (!button->HasStarted())
    {
        Step();
        if (quit_ || runtime_.ActiveScene() != scene || !(button = find()))
            return fail("the button \"" + command.button + "\" went away during the scene's first frame");
    }
    return UiCentre(button->GetNode());
}

bool Automation::Type(const Script& script, const Command& command)
{
    platform::Scene* scene = runtime_.ActiveScene();
    auto* field = scene ? static_cast<platform::TextInput*>(
                              platform::FindNamedUi(*scene, platform::UiNames::Kind::Field, command.field))
                        : nullptr;
    // Covers a missing scene as well as a missing field; without a scene the message shows an
    // empty scene name.
    if (!field)
    {
        err_ << "boltworks: " << At(script, command) << "\"type\": the running scene \""
             << (scene ? scene->Name() : std::string()) << "\" has no text field called \"" << command.field
             << "\"\n";
        return false;
    }
    platform::TypeInto(*field, command.text);
    Step();
    return true;
}

// Makes the held touches match the command's list, where a point's index is its touch id. With two
// held and three listed, 0 and 1 move and 2 goes down; with three held and one listed, 0 moves and
// 1 and 2 lift. An empty list lifts them all. The events are queued before a single Step, so they
// reach the game in the same frame.
void Automation::Touches(const Command& command)
{
    platform::Input& input = runtime_.GetInput();
    const std::size_t held = touches_.size(), next = command.points.size();
    for (std::size_t id = 0; id < std::max(held, next); ++id)
    {
        const int touch = static_cast<int>(id);
        // The list has no point for a lifted touch, so it goes up where it was last held.
        if (id >= next)
            input.Queue(platform::InputEvent::TouchUp(touch, touches_[id]));
        else if (id >= held)
            input.Queue(platform::InputEvent::TouchDown(touch, command.points[id]));
        else
            input.Queue(platform::InputEvent::TouchMove(touch, command.points[id]));
    }
    touches_ = command.points;
    Step();
}

// False means the command could not be carried out and ends the run with ExitBadContent. A quit
// during a command is not a failure and gives true.
bool Automation::Execute(const Script& script, const Command& command)
{
    platform::Input& input = runtime_.GetInput();
    switch (command.kind)
    {
    case Command::Kind::Wait:
    case Command::Kind::Frames:
        RunFrames(command.frames);
        return true;
    case Command::Kind::Tap:
    {
        platform::Vec2 point = command.point;
        if (!command.bolt.empty() || !command.button.empty())
        {
            // A bolt name takes precedence over a button name, and either one replaces the
            // command's own point.
            const auto at = command.bolt.empty() ? ButtonPoint(script, command) : BoltPoint(script, command);
            if (!at) return false;
            point = *at;
        }
        if (quit_) return true;
        // Press and release go into separate frames, so the game sees the pointer down for a frame
        // before it lifts. If the press makes the game quit, the release is not queued.
        input.Queue(platform::InputEvent::PointerDown(0, point));
        Step();
        if (quit_) return true;
        input.Queue(platform::InputEvent::PointerUp(0, point));
        Step();
        return true;
    }
    case Command::Kind::Press:
        input.Queue(platform::InputEvent::PointerDown(0, command.point));
        Step();
        return true;
    case Command::Kind::Move:
        input.Queue(platform::InputEvent::PointerMove(command.point));
        Step();
        return true;
    case Command::Kind::Release:
        // The command carries no point of its own: the pointer lifts wherever the last press or
        // move left it.
        input.Queue(platform::InputEvent::PointerUp(0, input.PointerPosition()));
        Step();
        return true;
    case Command::Kind::Load:
        if (!runtime_.Scenes().LoadScene(command.scene))
        {
            err_ << "boltworks: " << At(script, command) << "\"load\": no scene is called \"" << command.scene
                 << "\"\n";
            return false;
        }
        // Lets the requested load take place. The new scene's objects may not have started yet,
        // which is why BoltPoint and ButtonPoint test HasStarted.
        Step();
        return true;
    case Command::Kind::Set:
        // The value holds either an int or a string; get_if gives null for the string. Storing it
        // runs no frame.
        if (const int* number = std::get_if<int>(&command.value))
            runtime_.GetSettings().SetInt(command.key, *number);
        else
            runtime_.GetSettings().SetString(command.key, std::get<std::string>(command.value));
        return true;
    case Command::Kind::State:
        PrintState();
        return true;
    case Command::Kind::Quit:
        quit_ = true;
        return true;
    case Command::Kind::Type:
        return Type(script, command);
    case Command::Kind::Touches:
        Touches(command);
        return true;
    }
    return true;
}

int Automation::Run(const Script& script)
{
    // Commands begin on a board that has had its first frame.
    Step();
    for (const Command& command : script.commands)
    {
        if (quit_) break;
        // The first command that fails ends the run; the ones before it have already taken effect.
        if (!Execute(script, command)) return ExitBadContent;
    }
    return ExitOk;
}

int Automation::RunStream(std::istream& in, const NameCheck& check)
{
    constexpr const char* Source = "<stdin>";
    Step();
    std::string line;
    bool tooLong = false;
    // quit_ is tested before reading, so a finished game does not block waiting for another line.
    // The number counts blank lines too, which keeps messages in step with the input.
    for (int number = 1; !quit_ && ReadLine(in, line, MaxScriptBytes, tooLong); ++number)
    {
        if (tooLong)
        {
            err_ << "boltworks: " << Source << ":" << number << ": a line longer than " << MaxScriptBytes
                 << " bytes\n";
            return ExitBadInput;
        }
        auto parsed = ParseScript(line, Source, number);
        // A line that does not parse is bad input, while one that parses but names something
        // missing is bad content, so the two exit codes differ.
        if (!parsed)
        {
            err_ << "boltworks: " << boltworks::fields::Escaped(parsed.Error()) << "\n";
            return ExitBadInput;
        }
        if (auto problem = check(parsed.Value()))
        {
            err_ << "boltworks: " << boltworks::fields::Escaped(*problem) << "\n";
            return ExitBadContent;
        }
        // A line may yield several commands or none; with none, the loop simply goes on to the
        // next line.
        for (const Command& command : parsed.Value().commands)
        {
            if (quit_) break;
            if (!Execute(parsed.Value(), command)) return ExitBadContent;
        }
    }
    return ExitOk;
}

} // namespace app
