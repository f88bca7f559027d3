/*
 * Drives a level's interface by the names its parts are listed under in the active scene. LoadWith
 * writes the level list and then loads the level, and the other helpers search whatever scene is
 * active at the call, so they need a loaded level. Presses go through screen positions and the
 * input phase set in the constructor, so covers and layout count as they do in play. A name that
 * is not found is reported as a test failure.
 */
#include "tests/play/HudFixture.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "scenes/GameScenes.h"

namespace play
{

HudFixture::HudFixture()
{
    runtime.SetUiPhase(platform::HandleUiInput);
    runtime.Scenes().Register("Main Menu", [](platform::Scene& scene) { scene.CreateNode("Menu"); });
    // A scene of one node is enough here, as tests tell where an exit led by the active scene's
    // name.
    runtime.Scenes().Register(NextLevel, [](platform::Scene& scene) { scene.CreateNode("Next"); });
}

void HudFixture::LoadWith(const boltworks::LevelFile& level, Offered offered)
{
    boltworks::LevelData entry;
    entry.SceneName = level.Name;
    entry.AddSlot = offered.addSlot;
    entry.Recolor = offered.recolor;
    entry.Magnet = offered.magnet;
    boltworks::LevelData next;
    next.SceneName = NextLevel;
    // Filled before Load so that the level finds its entry. The played level has index 0 and the
    // next one index 1, which is also the last.
    content.levelController->levels = {entry, next};
    content.levelController->gameLevels.clear();
    Load(level);
}

platform::Button& HudFixture::Button(const std::string& name)
{
    auto* button = static_cast<platform::Button*>(
        platform::FindNamedUi(*runtime.ActiveScene(), platform::UiNames::Kind::Button, name));
    EXPECT_NE(button, nullptr) << name;
    return *button;
}

platform::Vec2 HudFixture::CentreOf(const std::string& name)
{
    for (const platform::UiNames::Entry& e : platform::NamedUi(*runtime.ActiveScene()))
        if (e.name == name) return platform::LaidOutRect(*e.node)->Center();
    ADD_FAILURE() << "no interface part called " << name;
    return platform::Vec2(0.0f);
}

void HudFixture::TapButton(const std::string& name)
{
    const platform::Vec2 at = CentreOf(name);
    Press(at);
    Release(at);
}

bool HudFixture::Shown(const std::string& objectName)
{
    for (const platform::UiNames::Entry& e : platform::NamedUi(*runtime.ActiveScene()))
        if (e.name == objectName) return platform::IsShown(*e.node);
    ADD_FAILURE() << "no interface part called " << objectName;
    return false;
}

bool HudFixture::Works(const std::string& buttonName)
{
    platform::Button& button = Button(buttonName);
    // Being shown is not enough: a button can be visible and still switched off, as during the
    // win's exit.
    return platform::IsShown(button.GetNode()) && platform::IsEnabled(button);
}

std::string HudFixture::Text(const std::string& labelName)
{
    auto* label = static_cast<platform::TextLabel*>(
        platform::FindNamedUi(*runtime.ActiveScene(), platform::UiNames::Kind::Label, labelName));
    EXPECT_NE(label, nullptr) << labelName;
    return label ? label->text : std::string();
}

void HudFixture::CoverPixel(const std::string& nodeName, platform::Vec2 pixel)
{
    platform::Node* node = runtime.ActiveScene()->Find(nodeName);
    ASSERT_NE(node, nullptr) << nodeName;
    const platform::Canvas* canvas = runtime.ActiveScene()->FindFirst<platform::Canvas>();
    const platform::Vec2 parent = platform::LaidOutRect(*node->Parent())->min;
    auto* rect = node->GetComponent<platform::UiRect>();
    rect->anchorMin = rect->anchorMax = platform::Vec2(0.0f);
    // With both anchors at zero the position counts from the parent's minimum corner, in canvas
    // units. For a parent at 100, a pixel at 300 and a scale of 2 it is (300 - 100) / 2 = 100.
    rect->position = (pixel - parent) / canvas->Scale();
}

} // namespace play
