#pragma once
// The level's opening, 3.5 s long: the camera glides from a fixed opening view
// to its place, a large counter counts up to the level's screws and flies to
// the screw icon while the screw panel opens beside it, the four boxes slide
// in from the sides in two pairs, the display fades in, and the level is
// handed to the player (and to its tutorial). Until then the board holds still
// and takes no input. The opening also records where each box's lid rests.
//
// The level controller stands above this folder, so what the opening needs of
// it comes in as its LevelState (the lock) and two callbacks set at build time.

#include <functional>
#include <vector>

#include "audio/SoundType.h"
#include "board/LevelState.h"
#include "board/SlotBoxView.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace boltworks
{

class StartAnimManager : public platform::ComponentOf<StartAnimManager>
{
public:
    /// The opening view the camera starts every level from.
    static constexpr platform::Vec3 OpeningPosition{0.0f, 1.0f, -3.0f};
    static constexpr platform::Vec3 OpeningRotation{10.0f, 0.0f, 0.0f};
    /// The camera's glide back to its place.
    static constexpr float CameraAt = 0.1f;
    static constexpr float CameraTime = 0.5f;
    /// The overlay around the counter fades in, and out when the counter flies.
    static constexpr float OverlayInAt = 0.6f;
    static constexpr float OverlayFadeTime = 0.2f;
    /// The boxes show at the sides and the counter pops up.
    static constexpr float BoxesShownAt = 0.8f;
    static constexpr float CounterPopTime = 0.2f;
    static constexpr float CounterScale = 0.685f;
    /// Where the boxes wait at the sides, in the box row's local x.
    static constexpr float BoxSideX = 0.6f;
    /// The count up to the level's screws.
    static constexpr float CountAt = 1.0f;
    static constexpr float CountTime = 0.5f;
    /// The counter flies to the icon's place and takes its scale.
    static constexpr float FlyAt = 1.5f;
    static constexpr float FlyTime = 0.5f;
    /// The icon replaces the counter and the screw panel opens.
    static constexpr float IconAt = 2.0f;
    static constexpr float WidenTime = 0.4f;
    /// The two pairs of boxes slide in: the inner pair, then the outer one.
    static constexpr float InnerBoxesAt = 2.4f;
    static constexpr float OuterBoxesAt = 2.7f;
    static constexpr float BoxSlideTime = 0.3f;
    /// The display fades in.
    static constexpr float DisplayAt = 3.2f;
    static constexpr float DisplayFadeTime = 0.3f;
    /// The level is live, and its tutorial fades in.
    static constexpr float LiveAt = 3.5f;
    static constexpr float TutorialFadeTime = 0.2f;

    /// The level's lock (held by LockHolder::Intro until LiveAt).
    LevelState* manager = nullptr;
    /// The level's number of screws, read when the count starts (known from the level's first frame on).
    std::function<int()> screwsMax;
    /// Plays a sound of the level.
    std::function<void(SoundType)> playClip;
    /// The camera's node.
    platform::Node* mainCamera = nullptr;
    /// The screw panel, whose width opens when the icon shows.
    platform::UiRect* screwGroup = nullptr;
    /// The panel's open width, in canvas units.
    float screwGroupWidth = 186.8f;
    /// What the panel shows; it fades in as the panel opens. Optional.
    platform::UiGroup* screwGroupContent = nullptr;
    /// The large counter.
    platform::Node* counter = nullptr;
    /// The icon that takes the counter's place; its place and scale are the counter's destination.
    platform::Node* icon = nullptr;
    /// The wait slot row, hidden during the opening.
    platform::Node* slots = nullptr;
    /// An effect switched on when the boxes appear.
    platform::Node* effect = nullptr;
    /// The heads-up display.
    platform::UiGroup* mainCanvas = nullptr;
    /// The overlay around the counter.
    platform::UiGroup* startCanvas = nullptr;
    /// The number that counts up.
    platform::TextLabel* counterText = nullptr;
    /// The level's tutorial, if it has one: shown when the level is live.
    platform::Node* tutorial = nullptr;
    /// The tutorial's group, faded in when it shows.
    platform::UiGroup* tutorialCanvas = nullptr;
    /// The level's four boxes, in row order.
    std::vector<SlotBoxView*> boxes;
    /// Off: no opening; the first frame records the lids' places and hands the level over at once
    /// (tests and scripted runs).
    bool playIntro = true;

    /// The boxes' local positions, recorded when the first frame begins.
    std::vector<platform::Vec3> boxPoses;
    /// The camera's world Euler angles and position at the start.
    platform::Vec3 rot{0.0f};
    platform::Vec3 pos{0.0f};
    /// The icon's local scale, and its place (canvas units from the centre of this node's rectangle).
    platform::Vec3 scaleIcon{1.0f};
    platform::Vec3 posIcon{0.0f};

    /// From the first frame until the level is handed over.
    bool IsRunning() const { return running; }

    void FirstFrame() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    /// The opening's one sequence.
    void StartAnim();
    /// The level is live: the display takes input, the board is free, the tutorial shows.
    void HandOver();
    /// A fade of `group` from `from` to `to` over `seconds`.
    void Fade(platform::UiGroup* group, float from, float to, float seconds);
    void PlayClip(SoundType type);

    bool running = false;
    /// The display's input flags as the scene set them, given back when the level is live.
    bool displayBlocks = false;
    bool displayInteractable = true;
};

} // namespace boltworks
