/*
 * Describes the running game as JSON for whoever drives it from outside. Take builds the snapshot,
 * with Level and Prefs supplying its larger parts, and reads most values afresh from the runtime,
 * the active scene and the game's managers. Sounds, haptics and analytics differ: they list what
 * was added since the last Take, so each call uses them up. Sounds are gathered by hooks that
 * AfterFrame installs once a scene has been built, so it has to be called between frames for them
 * to appear. What does not exist at the moment is mostly reported as null or an empty list, and
 * the top-level keys stay the same.
 */
#include "app/StateReport.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

#include "anim/StartAnimManager.h"
#include "app/UiState.h"
#include "audio/AudioManager.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "model/RailView.h"
#include "platform/camera/Camera.h"
#include "platform/feedback/Analytics.h"
#include "platform/feedback/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "ui/CanvasManager.h"
#include "ui/RouletteView.h"
#include "ui/Tutorial.h"

namespace app
{

namespace
{
using Json = nlohmann::ordered_json;
using boltworks::ColorType;

Json ColorOrNull(ColorType color)
{
    return color == ColorType::None ? Json(nullptr) : Json(std::string(boltworks::ColorTypeName(color)));
}

// The model's bolts in authored order (a bolt holding two parts once), then any the model does not list.
std::vector<const boltworks::BoltManager*> BoltsOf(const platform::Scene& scene)
{
    // A vector with a linear search stands in for a set because the order of the bolts is part of
    // the result.
    std::vector<const boltworks::BoltManager*> bolts;
    const auto add = [&](const boltworks::BoltManager* bolt)
    {
        if (bolt && std::find(bolts.begin(), bolts.end(), bolt) == bolts.end()) bolts.push_back(bolt);
    };
    // Instance is one pointer for the whole program, so the model is used only when it belongs to
    // the scene being reported.
    if (const auto* model = boltworks::ModelManager::Instance; model && &model->GetScene() == &scene)
        for (const boltworks::PartManager* part : model->Parts)
            if (part)
                for (const boltworks::BoltManager* bolt : part->Bolts)
                    add(bolt);
    // Goes over the scene's bolts as well; those the model already gave are dropped by the search
    // in add, so only the remaining ones are appended.
    for (const boltworks::BoltManager* bolt : scene.FindAll<boltworks::BoltManager>(true))
        add(bolt);
    return bolts;
}
Json Vector(const platform::Vec3& v)
{
    return Json::array({v.x, v.y, v.z});
}

// A part is falling once its body no longer follows the model.
bool IsFalling(const platform::Node& node)
{
    const auto* body = node.GetComponent<platform::RigidBody>();
    // A node without a rigid body counts as not falling.
    return body && !body->isKinematic;
}
} // namespace

namespace
{
// The pixel the main camera sees the centre of the node's box collider at.
std::optional<platform::Vec2> ColliderTapPoint(const platform::Node& node, const platform::Screen& screen)
{
    const platform::Camera* camera = platform::Camera::Main(node.GetScene());
    // Without a main camera there is no pixel to give, and the report then shows "screen" as null.
    if (!camera) return std::nullopt;
    const auto* collider = node.GetComponent<platform::BoxCollider>();
    // The collider's centre is in the node's own space and has to be transformed into the world
    // first. A node without a box collider is aimed at by its origin.
    const platform::Vec3 world = node.TransformPoint(collider ? collider->center : platform::Vec3(0.0f));
    const platform::Vec3 pixel = camera->WorldToScreenPoint(world, screen);
    // The depth is dropped and nothing is clipped to the screen, so the pixel can lie outside the
    // picture.
    return platform::Vec2(pixel.x, pixel.y);
}
} // namespace

// Level reports this same point as the bolt's "screen" value, so what a script reads there agrees
// with what other callers of this function get.
std::optional<platform::Vec2> BoltTapPoint(const boltworks::BoltManager& bolt, const platform::Screen& screen)
{
    return ColliderTapPoint(bolt.GetNode(), screen);
}

std::optional<platform::Vec2> BoxTapPoint(const boltworks::SlotBoxView& box, const platform::Screen& screen)
{
    return ColliderTapPoint(box.GetNode(), screen);
}

StateReport::StateReport(platform::Runtime& runtime) : runtime_(runtime)
{
    // The callback keeps a pointer to this report, so the report must stay alive and in place for
    // as long as the runtime can build scenes. It only raises a flag; the hooks are put in later,
    // by AfterFrame.
    runtime_.Scenes().OnBuilt([this](platform::Scene&) { sceneBuilt_ = true; });
}

void StateReport::AfterFrame()
{
    // The flag limits the work below to once per build. Wrapping the same sound manager on every
    // frame would nest the hooks and list one sound many times.
    if (!sceneBuilt_) return;
    sceneBuilt_ = false;
    platform::Scene* scene = runtime_.ActiveScene();
    if (!scene) return;
    // Every sound manager of the scene, the level's own among them; a hook the game set stays in front.
    for (boltworks::AudioManager* audio : scene->FindAll<boltworks::AudioManager>(true))
    {
        // The old hook is moved into the new one before the assignment replaces it, so a sound
        // runs the game's hook first and is then noted under its name.
        audio->onPlayed = [this, previous = std::move(audio->onPlayed)](boltworks::SoundType sound)
        {
            if (previous) previous(sound);
            sounds_.emplace_back(boltworks::SoundTypeName(sound));
        };
    }
}

namespace
{
Json EndScreenName(const boltworks::LevelManager& level)
{
    // The level is not bound to this type of canvas, so the cast is tested. A null pointer and a
    // canvas of another type both end up as null in the report.
    const auto* canvas = dynamic_cast<const boltworks::CanvasManager*>(level.canvasManager);
    if (!canvas) return nullptr;
    switch (canvas->OpenEndScreen())
    {
    case boltworks::CanvasManager::EndScreen::Win:
        return "win";
    case boltworks::CanvasManager::EndScreen::Loss:
        return "loss";
    case boltworks::CanvasManager::EndScreen::None:
        break;
    }
    return nullptr;
}

// The level's opening runs.
bool IntroRunning(const platform::Scene& scene)
{
    const auto* intro = scene.FindFirst<boltworks::StartAnimManager>(true);
    return intro && intro->IsRunning();
}

// The tutorial that is teaching now, by name, or null.
Json RunningTutorial(const platform::Scene& scene)
{
    // The first running tutorial found is the one named, even if more than one should be running.
    for (const boltworks::Tutorial* tutorial : scene.FindAll<boltworks::Tutorial>(true))
        if (tutorial->IsRunning()) return std::string(tutorial->Name());
    return nullptr;
}

// The booster the buy screen offers (or last offered), by name.
Json BuyAbilityName(const boltworks::LevelManager& level)
{
    const auto* canvas = dynamic_cast<const boltworks::CanvasManager*>(level.canvasManager);
    if (!canvas) return nullptr;
    return std::string(boltworks::AbilityTypeName(canvas->buyAbility));
}

// What the end of the level paid, and the roulette's multiplier (under its cursor, or chosen).
Json EndReward(const boltworks::LevelManager& level)
{
    const auto* canvas = dynamic_cast<const boltworks::CanvasManager*>(level.canvasManager);
    return canvas ? Json(canvas->endReward) : Json(nullptr);
}

Json RouletteMultiplier(const platform::Scene& scene)
{
    const auto* roulette = scene.FindFirst<boltworks::RouletteView>(true);
    return roulette ? Json(roulette->tempMultiplier) : Json(nullptr);
}
} // namespace

Json StateReport::Level() const
{
    const boltworks::LevelManager* level = boltworks::LevelManager::Instance;
    const platform::Scene* scene = runtime_.ActiveScene();
    // Instance can be set while another scene is active, so the level must belong to the active
    // one. Otherwise the whole "level" entry is null and none of its keys appear.
    if (!level || !scene || &level->GetScene() != scene) return nullptr;

    Json colors = Json::array();
    for (ColorType c : level->levelColors)
        colors.push_back(std::string(boltworks::ColorTypeName(c)));

    // Screws a slot holds; the rest of those off their bolts are in flight or finished.
    std::set<const boltworks::ScrewView*> held;
    Json boxes = Json::array();
    for (const boltworks::SlotBoxView* box : level->slotBoxes)
    {
        if (!box) continue;
        // "busy" counts slots by their flag, while "screws" below lists the screws that slots
        // actually hold. The two are read separately, so their numbers need not agree.
        const auto busy = std::count_if(box->slots.begin(), box->slots.end(),
                                        [](const boltworks::SlotView* s) { return s && s->IsBusy; });
        Json screen = nullptr;
        if (const auto point = BoxTapPoint(*box, runtime_.GetScreen()))
            screen = Json::array({point->x, point->y});
        Json inBox = Json::array();
        for (const boltworks::SlotView* slot : box->slots)
            if (slot && slot->TempScrew)
            {
                // This set is filled from the boxes here and from the waiting slots below. Both
                // loops have to finish before the scene's screws are sorted, or a screw resting in
                // a slot would be listed as flying or done.
                held.insert(slot->TempScrew);
                inBox.push_back(std::string(boltworks::ColorTypeName(slot->TempScrew->Color)));
            }
        boxes.push_back({{"color", ColorOrNull(box->ColorType)},
                         {"active", box->IsActive},
                         {"block", box->IsBlock},
                         {"hide", box->IsHide},
                         {"busy", busy},
                         {"screws", std::move(inBox)},
                         {"screen", std::move(screen)}});
    }

    Json waits = Json::array();
    for (const boltworks::SlotView* slot : level->waitSlots)
    {
        // Empty entries are left out, so a position in the reported list counts only the slots
        // that exist.
        if (!slot) continue;
        if (slot->TempScrew) held.insert(slot->TempScrew);
        waits.push_back({{"active", slot->IsActive},
                         {"busy", slot->IsBusy},
                         {"color", slot->TempScrew ? ColorOrNull(slot->TempScrew->Color) : Json(nullptr)}});
    }

    Json bolts = Json::array();
    for (const boltworks::BoltManager* bolt : BoltsOf(*scene))
    {
        Json screws = Json::array();
        // A screw with IsHide set has left its bolt, so the list holds only those still to be
        // taken off. A bolt that has lost all of its screws stays in the report with an empty
        // list.
        for (const boltworks::ScrewView* screw : bolt->Screws)
            if (screw && !screw->IsHide)
                screws.push_back(std::string(boltworks::ColorTypeName(screw->Color)));
        Json screen = nullptr;
        if (const auto point = BoltTapPoint(*bolt, runtime_.GetScreen()))
            screen = Json::array({point->x, point->y});
        bolts.push_back({{"name", bolt->GetNode().Name()},
                         {"hide", bolt->IsHide},
                         {"screws", std::move(screws)},
                         {"screen", std::move(screen)}});
    }

    Json flying = Json::array();
    Json done = Json::array();
    // Sorts the screws that are off their bolts and in no slot. With three hidden screws, one held
    // by a slot, one whose node is active and one whose node is inactive, the first is skipped
    // here, the second goes to flying and the third to done.
    for (const boltworks::ScrewView* screw : scene->FindAll<boltworks::ScrewView>(true))
        if (screw->IsHide && !held.count(screw))
            (screw->GetNode().ActiveInHierarchy() ? flying : done)
                .push_back(std::string(boltworks::ColorTypeName(screw->Color)));

    // When the active scene has no model these stay as they are: null for the model and an empty
    // list for its parts.
    Json model = nullptr;
    Json parts = Json::array();
    if (const auto* manager = boltworks::ModelManager::Instance; manager && &manager->GetScene() == scene)
    {
        model = {{"position", Vector(manager->GetNode().Position())},
                 {"rotation", Vector(manager->GetNode().Euler())}};
        for (const boltworks::PartManager* part : manager->Parts)
            parts.push_back({{"name", part->GetNode().Name()},
                             {"falling", IsFalling(part->GetNode())},
                             {"active", part->GetNode().ActiveInHierarchy()}});
    }
    Json rails = Json::array();
    // A rail's "falling" comes from its own isHide flag, whereas a part's is worked out from its
    // rigid body.
    for (const boltworks::RailView* rail : scene->FindAll<boltworks::RailView>(true))
        rails.push_back({{"name", rail->GetNode().Name()},
                         {"falling", rail->isHide},
                         {"active", rail->GetNode().ActiveInHierarchy()}});

    // The JSON type keeps keys in the order they are added, so the report is written in the order
    // given here.
    return {{"screws", {{"current", level->screwsAmount}, {"max", level->screwsMax}}},
            {"isWin", level->IsWin},
            {"isBlock", level->IsBlock.IsLocked()},
            {"endScreen", EndScreenName(*level)},
            {"reward", EndReward(*level)},
            {"multiplier", RouletteMultiplier(*scene)},
            {"boxIndex", level->boxIndex},
            {"openWaitSlots", level->settings.OpenWaitSlots},
            {"buyAbility", BuyAbilityName(*level)},
            {"intro", IntroRunning(*scene)},
            {"tutorial", RunningTutorial(*scene)},
            {"levelColors", std::move(colors)},
            {"boxes", std::move(boxes)},
            {"waitSlots", std::move(waits)},
            {"bolts", std::move(bolts)},
            {"screwsFlying", std::move(flying)},
            {"screwsDone", std::move(done)},
            {"model", std::move(model)},
            {"parts", std::move(parts)},
            {"rails", std::move(rails)}};
}

Json StateReport::Prefs() const
{
    // Starting from an object makes an empty result read as {} and not as null.
    Json prefs = Json::object();
    for (const platform::Settings::Entry& e : runtime_.GetSettings().All())
        if (!e.key.empty() && e.key.front() == '#')
            prefs[e.key] = e.kind == platform::Settings::Kind::Int      ? Json(e.intValue)
                           : e.kind == platform::Settings::Kind::String ? Json(e.stringValue)
                                                                        : Json(nullptr);
    return prefs;
}

// Taking a report changes what the next one says: a second call straight after the first finds no
// new sounds, haptics or analytics events, while the other entries are simply read again.
Json StateReport::Take()
{
    Json impacts = Json::array();
    // Only the recording kind of haptics keeps a list of what it played. With another kind the
    // cast gives null and the list in the report stays empty.
    if (const auto* haptics = dynamic_cast<const platform::RecordingHaptics*>(&runtime_.GetHaptics()))
    {
        // Starts where the last report stopped: with 3 seen and 5 played, entries 3 and 4 are
        // added. If the list has become shorter since, say 5 seen and 2 left, min starts at 2 and
        // nothing is added.
        for (std::size_t i = std::min(impactsSeen_, haptics->played.size()); i < haptics->played.size(); ++i)
            impacts.push_back(platform::ImpactName(haptics->played[i]));
        // Takes the list's present size instead of adding to the old count, so the two agree again
        // even after the list was shortened.
        impactsSeen_ = haptics->played.size();
    }

    Json events = Json::array();
    if (const auto* analytics = dynamic_cast<const platform::RecordingAnalytics*>(&runtime_.GetAnalytics()))
    {
        // Follows the same scheme as the haptics, with its own count of the events already
        // reported.
        for (std::size_t i = std::min(eventsSeen_, analytics->events.size()); i < analytics->events.size();
             ++i)
        {
            const platform::AnalyticsEvent& event = analytics->events[i];
            Json fields = Json::object();
            // The visitor stores whichever type the variant holds, so each value keeps its own
            // JSON type. If a name occurs twice in one event, the later value replaces the
            // earlier.
            for (const auto& [name, value] : event.fields)
                std::visit([&fields, &name](const auto& v) { fields[name] = v; }, value);
            events.push_back({{"name", event.name}, {"fields", std::move(fields)}});
        }
        eventsSeen_ = analytics->events.size();
    }

    Json state = {
        {"scene", runtime_.Scenes().ActiveSceneName()},
        // Rounded to microseconds: the float frame times add up to a ragged sum.
        {"time", std::round(runtime_.GetTime().Now() * 1e6) / 1e6},
        {"frame", runtime_.GetTime().FrameCount()},
        {"screen", {{"width", runtime_.GetScreen().Width()}, {"height", runtime_.GetScreen().Height()}}},
        {"level", Level()},
        {"ui", UiState(runtime_.ActiveScene())},
        {"prefs", Prefs()},
        {"sounds", sounds_},
        {"haptics", std::move(impacts)},
        {"analytics", std::move(events)}};
    // The names were copied into the state above, so they can go now. The hooks add to this same
    // list, which then starts empty for the next report.
    sounds_.clear();
    return state;
}

} // namespace app
