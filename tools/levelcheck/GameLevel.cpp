/*
 * Loads a level scene at once in a private runtime and keeps raw pointers to its controllers and
 * pieces, through which the other methods work. Those pointers hold only while that scene is
 * loaded, so nothing here loads another, and the destructor unloads it. Bolt indices follow the
 * level file, and tap points are worked out afresh from the current pose.
 */
#include "tools/levelcheck/GameLevel.h"

#include <algorithm>
#include <cassert>

#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "meta/KeyConstants.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "model/RailView.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"

namespace boltworks::check
{

platform::RuntimeConfig HeadlessConfig()
{
    platform::RuntimeConfig config;
    config.seed = ReplaySeed;
    return config;
}

const std::vector<std::string>& TutorialKeys()
{
    static const std::vector<std::string> keys = {KeyConstants::Tutorial1, KeyConstants::Tutorial2,
                                                  KeyConstants::Tutorial3, KeyConstants::Tutorial4};
    return keys;
}

GameLevel::GameLevel(const LevelFile& level, const GameContent& content) : runtime_(HeadlessConfig())
{
    runtime_.SetUiPhase(platform::HandleUiInput);
    RegisterLevelScene(runtime_, content, level);
    runtime_.Scenes().LoadScene(level.Name);
    // Carries out the load requested above without waiting for a frame, so both instances can be
    // read right after it.
    runtime_.Scenes().ApplyPendingLoad();
    level_ = LevelManager::Instance;
    model_ = ModelManager::Instance;
    assert(level_ && model_ && "a level scene has a level controller and a model");

    platform::Scene& scene = Scene();
    for (const BoltData& data : level.Bolts)
    {
        platform::Node* node = scene.Find(data.Name);
        // A null is stored too, which keeps index i on level.Bolts[i].
        bolts_.push_back(node ? node->GetComponent<BoltManager>() : nullptr);
        assert(bolts_.back() && "every bolt of the file is built");
    }
    parts_ = model_->Parts;
    rails_ = scene.FindAll<RailView>(true);
    // The headless mode runs one frame before the first command.
    Step();
    for (const std::string& key : TutorialKeys())
        runtime_.GetSettings().SetInt(key, 1);
}

GameLevel::~GameLevel()
{
    // Runs before the members are destroyed, so the scene goes while its runtime still exists.
    runtime_.Scenes().UnloadActive();
}

void GameLevel::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        runtime_.Step(FrameSeconds);
}

int GameLevel::BoltIndex(const BoltManager* bolt) const
{
    // A linear search; GameBoard drops the -1 when it lists the bolts of a part or rail.
    const auto it = std::find(bolts_.begin(), bolts_.end(), bolt);
    return it == bolts_.end() ? -1 : static_cast<int>(it - bolts_.begin());
}

std::optional<platform::Vec2> GameLevel::TapPoint(int bolt)
{
    const platform::Camera* camera = platform::Camera::Main(Scene());
    if (!camera) return std::nullopt;
    const platform::Node& node = Bolt(bolt).GetNode();
    const auto* collider = node.GetComponent<platform::BoxCollider>();
    // The collider's centre is local to the node, so the point moves when the model turns; ask
    // again after each rotation. A bolt without a box uses its node's origin.
    const platform::Vec3 world = node.TransformPoint(collider ? collider->center : platform::Vec3(0.0f));
    const platform::Vec3 pixel = camera->WorldToScreenPoint(world, runtime_.GetScreen());
    // z is the depth before the camera; at zero or less the projected x and y mean nothing.
    if (pixel.z <= 0.0f) return std::nullopt;
    return platform::Vec2(pixel.x, pixel.y);
}

bool GameLevel::OnScreen(const platform::Vec2& point)
{
    const platform::Screen& screen = runtime_.GetScreen();
    // The far edges are excluded: with a width of 100, x = 99.5 is on the screen and x = 100 is
    // not.
    return point.x >= 0.0f && point.y >= 0.0f && point.x < static_cast<float>(screen.Width()) &&
           point.y < static_cast<float>(screen.Height());
}

} // namespace boltworks::check
