#pragma once
// The first tutorial: a finger and pulsing circles mark one bolt and a hint
// asks for a tap on it; nothing else on the board reacts. The press takes the
// bolt's top screw and frees the board, a hint to turn the model stays for 6 s
// of play, and a last hint stays for the rest of the level.

#include <string_view>

#include "core/LevelManager.h"
#include "platform/scene/Node.h"
#include "ui/Tutorial.h"

namespace boltworks
{

class TutorialMovement : public platform::ComponentOf<TutorialMovement, Tutorial>
{
public:
    /// The circles' pulse: to this scale and back, each way this long.
    static constexpr float CirclesPulseScale = 1.25f;
    static constexpr float CirclesPulseTime = 0.5f;

    LevelManager* levelManger = nullptr;
    /// The bolt the player must tap.
    platform::Node* bolt = nullptr;
    /// The overlay node laid over the bolt's place on screen at the start; the finger and circles are in it.
    platform::Node* marker = nullptr;
    platform::Node* Finger = nullptr;
    platform::Node* Circles = nullptr;
    /// The hint to turn the model.
    platform::Node* Rotate = nullptr;
    /// The hint texts of the three steps.
    platform::Node* Info1 = nullptr;
    platform::Node* Info2 = nullptr;
    platform::Node* Info3 = nullptr;
    /// Seconds of play the turn hint stays after the tap.
    float delayRot = 6.0f;
    /// The bolt has been tapped.
    bool first = false;
    /// The turn hint has ended.
    bool second = false;

    std::string_view Name() const override { return "TutorialMovement"; }
    /// The nearest thing under the pointer is the marked bolt.
    bool TryHitBolt();

    void FirstFrame() override;
    void Frame() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    /// The marked press has taken its screw; the board stays held until that press has ended, so
    /// the same tap's release takes nothing more.
    bool holdingTap = false;
};

} // namespace boltworks
