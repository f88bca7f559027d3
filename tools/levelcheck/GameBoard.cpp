#include "tools/levelcheck/GameBoard.h"

#include <algorithm>

#include "board/BoardRules.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "model/RailView.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"

namespace boltworks::check
{

using platform::Node;
using platform::Vec3;

namespace
{
// Frames a level gets to settle before it is read: its intro (if any), the rails' first trigger
// contacts and every tween that ends (the interface's endless ones never do). A level that is
// still busy after this is read as it stands.
constexpr int MinSettleFrames = 5;
constexpr int MaxSettleFrames = 600;
// The candidates for what stands in a probe come from a box this much larger than the probe,
// so that the game's own test (asked for each) has the last word.
constexpr float ProbeGrowth = 1.25f;
constexpr float ProbeMargin = 0.01f;
// Most things a tap ray passes through before it reaches its bolt.
constexpr int MaxOccluders = 64;
} // namespace

std::string BoardModel::PieceName(int piece) const
{
    if (piece < PartCount()) return "part " + partNames[static_cast<std::size_t>(piece)];
    if (piece < PartCount() + BoltCount())
        return "bolt " + boltNames[static_cast<std::size_t>(piece - PartCount())];
    return "rail " + railNames[static_cast<std::size_t>(piece - PartCount() - BoltCount())];
}

std::vector<Node*> InProbe(LevelManager& level, BoltManager& bolt, bool grown)
{
    std::vector<Node*> nodes;
    // The game's test stands the probe on the bolt; its pose is read back from there.
    level.IsCanExtract(bolt);
    auto* world = level.GetScene().Find<platform::PhysicsWorld>();
    if (!level.checkCollider || !world) return nodes;
    const Node& probe = level.checkCollider->GetNode();
    const Vec3 centre = probe.TransformPoint(level.checkCollider->center);
    Vec3 half = level.checkCollider->size * 0.5f * probe.LossyScale();
    if (grown) half = half * ProbeGrowth + Vec3(ProbeMargin);
    for (platform::Collider* collider : world->OverlapBox(centre, half, probe.Rotation()))
    {
        Node* node = &collider->GetNode();
        if (node != &bolt.GetNode() && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    return nodes;
}

GameBoard::GameBoard(const LevelFile& level, const GameContent& content, std::vector<View> views)
    : game_(level, content)
{
    platform::Tweens& tweens = game_.Runtime().GetTweens();
    for (int frame = 1; frame < MaxSettleFrames; ++frame)
    {
        if (frame >= MinSettleFrames && !game_.Level().IsBlock && tweens.EndingCount() == 0) break;
        game_.Step();
    }
    start_ = game_.Model().GetNode().Rotation();
    model_.levelName = level.Name;
    model_.views = std::move(views);
    ReadPieces(level);
    ReadSetUp();

    present_.assign(static_cast<std::size_t>(model_.PieceCount()), true);
    model_.blockers.resize(static_cast<std::size_t>(model_.BoltCount()));
    model_.coveredPoses.resize(static_cast<std::size_t>(model_.BoltCount()));
    model_.sights.resize(static_cast<std::size_t>(model_.BoltCount()));
    for (int bolt = 0; bolt < model_.BoltCount(); ++bolt)
        FindBlockers(bolt);
    for (int view = 0; view < static_cast<int>(model_.views.size()); ++view)
    {
        game_.Model().GetNode().SetRotation(ViewRotation(model_.views[static_cast<std::size_t>(view)]));
        for (int bolt = 0; bolt < model_.BoltCount(); ++bolt)
            FindSights(bolt, view);
    }
    game_.Model().GetNode().SetRotation(start_);
}

void GameBoard::ReadPieces(const LevelFile& level)
{
    for (int i = 0; i < game_.PartCount(); ++i)
    {
        model_.partNames.push_back(game_.Part(i).GetNode().Name());
        pieceNodes_.push_back(&game_.Part(i).GetNode());
    }
    for (int i = 0; i < game_.BoltCount(); ++i)
    {
        BoltManager& bolt = game_.Bolt(i);
        model_.boltNames.push_back(level.Bolts[static_cast<std::size_t>(i)].Name);
        pieceNodes_.push_back(&bolt.GetNode());
        std::vector<ColorType> screws;
        for (const ScrewView* screw : bolt.Screws)
        {
            screws.push_back(screw->Color);
            model_.concealed = model_.concealed || screw->isUnknown;
        }
        model_.screws.push_back(std::move(screws));
    }
    for (int i = 0; i < game_.RailCount(); ++i)
    {
        model_.railNames.push_back(game_.Rail(i).GetNode().Name());
        pieceNodes_.push_back(&game_.Rail(i).GetNode());
    }
    for (int i = 0; i < static_cast<int>(pieceNodes_.size()); ++i)
        pieceOf_[pieceNodes_[static_cast<std::size_t>(i)]] = i;

    const auto indices = [this](const std::vector<BoltManager*>& bolts)
    {
        std::vector<int> out;
        for (const BoltManager* bolt : bolts)
            if (const int i = game_.BoltIndex(bolt); i >= 0) out.push_back(i);
        return out;
    };
    for (int i = 0; i < game_.PartCount(); ++i)
        model_.partBolts.push_back(indices(game_.Part(i).Bolts));
    for (int i = 0; i < game_.RailCount(); ++i)
        model_.railBolts.push_back(indices(game_.Rail(i).holdBolts));
}

void GameBoard::ReadSetUp()
{
    const LevelManager& level = game_.Level();
    model_.levelColors = level.levelColors;
    model_.boxIndex = level.boxIndex;
    for (const SlotBoxView* box : level.slotBoxes)
    {
        BoxStart start;
        start.color = box->ColorType;
        start.count = SlotsPerBox - box->GetFreeSlots();
        start.active = box->IsActive;
        start.hidden = box->IsHide;
        start.locked = box->IsBlock;
        model_.boxes.push_back(start);
    }
    model_.waitSlotCount = static_cast<int>(level.waitSlots.size());
    for (const SlotView* slot : level.waitSlots)
        model_.openWaitSlots += slot->IsActive ? 1 : 0;
}

std::string GameBoard::NameOf(const Node& node) const
{
    if (const auto it = pieceOf_.find(&node); it != pieceOf_.end()) return model_.PieceName(it->second);
    return "\"" + node.Name() + "\"";
}

void GameBoard::Switch(Node& node, bool on)
{
    if (!on)
    {
        for (platform::Collider* collider : node.GetComponents<platform::Collider>())
            if (collider->enabled)
            {
                collider->SetEnabled(false);
                switchedOff_[&node].push_back(collider);
            }
        return;
    }
    if (const auto it = switchedOff_.find(&node); it != switchedOff_.end())
    {
        for (platform::Collider* collider : it->second)
            collider->SetEnabled(true);
        switchedOff_.erase(it);
    }
}

void GameBoard::SetPresent(const std::vector<bool>& present)
{
    for (std::size_t i = 0; i < present_.size() && i < present.size(); ++i)
        if (present_[i] != present[i])
        {
            Switch(*pieceNodes_[i], present[i]);
            present_[i] = present[i];
        }
}

void GameBoard::FindBlockers(int b)
{
    LevelManager& level = game_.Level();
    BoltManager& bolt = game_.Bolt(b);
    if (level.IsCanExtract(bolt)) return;

    // Everything near the probe goes, then each piece of the model comes back alone: those that
    // the game's test then finds in the way are the bolt's blockers (the test sees nothing else).
    std::vector<Node*> candidates = InProbe(level, bolt, true);
    for (Node* node : candidates)
        Switch(*node, false);
    if (!level.IsCanExtract(bolt))
    {
        // Something the grown probe did not find: ask about every piece of the model.
        for (Node* node : pieceNodes_)
            if (node != &bolt.GetNode() &&
                std::find(candidates.begin(), candidates.end(), node) == candidates.end())
            {
                candidates.push_back(node);
                Switch(*node, false);
            }
    }
    for (Node* node : candidates)
    {
        const auto it = pieceOf_.find(node);
        if (it == pieceOf_.end()) continue;
        Switch(*node, true);
        if (!level.IsCanExtract(bolt)) model_.blockers[static_cast<std::size_t>(b)].push_back(it->second);
        Switch(*node, false);
    }
    for (Node* node : candidates)
        Switch(*node, true);
    auto& blockers = model_.blockers[static_cast<std::size_t>(b)];
    std::sort(blockers.begin(), blockers.end());
}

bool GameBoard::TapHits(int bolt)
{
    const auto point = game_.TapPoint(bolt);
    if (!point || !game_.OnScreen(*point)) return false;
    platform::Input& input = game_.Runtime().GetInput();
    input.Queue(platform::InputEvent::PointerMove(*point));
    input.BeginFrame();
    return game_.Level().TryHitBolt() == &game_.Bolt(bolt);
}

bool GameBoard::CoveredByInterface(const platform::Vec2& point)
{
    return platform::PressWouldStartOnUi(game_.Scene(), point);
}

void GameBoard::FindSights(int b, int view)
{
    const auto point = game_.TapPoint(b);
    const platform::Camera* camera = platform::Camera::Main(game_.Scene());
    auto* world = game_.Scene().Find<platform::PhysicsWorld>();
    if (!point || !game_.OnScreen(*point) || !camera || !world) return;
    const Node& own = game_.Bolt(b).GetNode();

    // Everything the ray passes through before the bolt, nearest first.
    std::vector<Node*> candidates;
    for (int i = 0; i < MaxOccluders; ++i)
    {
        const auto hit = world->RaycastFromCamera(*camera, game_.Runtime().GetScreen(), *point);
        if (!hit || hit->node == &own) break;
        candidates.push_back(hit->node);
        Switch(*hit->node, false);
    }
    // The game's own tap ray decides which of them really take the tap.
    bool seen = TapHits(b);
    std::vector<int> occluders;
    for (Node* node : candidates)
    {
        if (!seen) break;
        Switch(*node, true);
        if (!TapHits(b))
        {
            const auto it = pieceOf_.find(node);
            if (it == pieceOf_.end())
                seen = false; // something that never leaves stands in front from here
            else
                occluders.push_back(it->second);
        }
        Switch(*node, false);
    }
    for (Node* node : candidates)
        Switch(*node, true);
    if (!seen) return;
    // A press on the interface never reaches the board: from this pose the bolt cannot be tapped.
    if (CoveredByInterface(*point))
    {
        ++model_.coveredPoses[static_cast<std::size_t>(b)];
        return;
    }
    std::sort(occluders.begin(), occluders.end());
    model_.sights[static_cast<std::size_t>(b)].push_back({view, std::move(occluders)});
}

platform::Quat GameBoard::ViewRotation(const View& view) const
{
    const platform::Quat turned = platform::RotateAboutWorldAxis(start_, view.yaw, Vec3(0, 1, 0));
    return platform::RotateAboutWorldAxis(turned, view.pitch, Vec3(1, 0, 0));
}

bool GameBoard::Taps(int bolt, const platform::Quat& rotation, const std::vector<bool>& present)
{
    SetPresent(present);
    game_.Model().GetNode().SetRotation(rotation);
    if (!TapHits(bolt) || !game_.Level().IsCanExtract(game_.Bolt(bolt))) return false;
    const auto point = game_.TapPoint(bolt);
    return point && !CoveredByInterface(*point);
}

} // namespace boltworks::check
