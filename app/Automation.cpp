#include "app/Automation.h"

#include <ostream>

#include "board/BoltManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"

namespace app
{

namespace
{
std::string At(const Script& script, const Command& command)
{
    return script.source + ":" + std::to_string(command.line) + ": ";
}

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
    std::optional<std::set<std::string>> boltNames;
    for (const Command& c : script.commands)
    {
        if (c.kind == Command::Kind::Load)
        {
            if (!scenes.HasScene(c.scene))
                return At(script, c) + "\"load\": no scene is called \"" + c.scene + "\"";
            // The command line's level takes the place of an index level of the same name.
            const bool fromCommandLine = commandLineLevel && commandLineLevel->Name == c.scene;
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
                    if (auto level = content.index.LoadLevel(name))
                        for (const boltworks::BoltData& bolt : level.Value().Bolts)
                            boltNames->insert(bolt.Name);
            }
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

void Automation::Start(const std::string& scene)
{
    runtime_.Scenes().LoadScene(scene);
    runtime_.Scenes().ApplyPendingLoad();
    report_.AfterFrame();
}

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
    out_ << report_.Take().dump() << std::endl;
}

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
        if (quit_ || runtime_.ActiveScene() != scene || !(bolt = FindBolt(*scene, command.bolt)))
            return fail("the bolt \"" + command.bolt + "\" went away during the scene's first frame");
    }
    const auto point = BoltTapPoint(*bolt, runtime_.GetScreen());
    if (!point)
        return fail("the running scene \"" + scene->Name() + "\" has no camera to aim at \"" + command.bolt +
                    "\"");
    return point;
}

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
        if (!command.bolt.empty())
        {
            const auto at = BoltPoint(script, command);
            if (!at) return false;
            point = *at;
        }
        if (quit_) return true;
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
        Step();
        return true;
    case Command::Kind::Set:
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
        if (!Execute(script, command)) return ExitBadContent;
    }
    return ExitOk;
}

} // namespace app
