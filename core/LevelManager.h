#pragma once
// The controller of one level: it sets the board up, turns taps into moves
// and keeps the level's counters and colour sequence.

#include <vector>

#include "core/ColorControllerSO.h"
#include "core/LevelSettings.h"
#include "core/SlotBoxView.h"
#include "core/SlotView.h"
#include "core/Spark.h"
#include "platform/math/Math.h"
#include "platform/random/Random.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform
{
class BoxCollider;
}

namespace boltworks
{

class AudioManager;
class CanvasManager;
class ModelManager;
class LevelControllerSO;

class LevelManager : public platform::ComponentOf<LevelManager>
{
public:
    static constexpr float DefaultAspect = 0.55f;
    static constexpr float WaitSlotSpace = 0.06f;
    static constexpr float FixAspect = 1.5f;
    static constexpr float ZoomSpeed = 4.0f;
    /// Time of a wait slot's slide to its new place.
    static constexpr float WaitSlotSlideTime = 0.5f;

    /// The running level's controller, or nullptr outside a level.
    static LevelManager* Instance;

    bool IsWin = false;
    /// The zoom slider moved since the last press.
    bool IsZoom = false;
    /// Input lock: while true the board takes no taps or drags.
    bool IsBlock = false;
    /// Parent of pieces taken off the model.
    platform::Node* GarbageCollector = nullptr;
    platform::MaterialPtr ColorTransparent;
    /// The shared screw material that shows a screw's colour.
    platform::MaterialPtr Color;
    platform::MaterialPtr UnknownColor;
    const LevelControllerSO* LevelController = nullptr;
    boltworks::AudioManager* AudioManager = nullptr;
    const ColorControllerSO* colorController = nullptr;
    platform::Node* mainCamera = nullptr;
    platform::Node* wrenchEffect = nullptr;
    platform::Node* poofEffect = nullptr;
    /// Template of the spark effect.
    platform::Node* sparksEffect = nullptr;
    /// Probe box of the blocking test.
    platform::BoxCollider* checkCollider = nullptr;
    CanvasManager* canvasManager = nullptr;
    LevelSettings settings;
    std::vector<SlotBoxView*> slotBoxes;
    std::vector<SlotView*> waitSlots;
    /// Objects shifted to fit the screen's proportions.
    std::vector<platform::Node*> aspectObjects;
    ModelManager* modelManager = nullptr;
    platform::Vec3 targetModelPos{0.0f};
    int railLayer = -1;
    /// Colours of every box of the level, in the order they are handed out.
    std::vector<ColorType> levelColors;
    std::vector<Spark> effects;
    SlotBoxView* buySlotBox = nullptr;
    int screwsAmount = 0;
    int screwsMax = 0;
    /// Index in levelColors of the next colour to hand out.
    int boxIndex = 0;

    /// Screws on the model at the start.
    int GetScrewsAmount() const { return screwsMax; }
    /// Groups the screw colours into boxes, colours the open boxes, locks the rest.
    void InitBoxColor(const std::vector<ColorType>& allColors);
    /// Lays out the open wait slots centred on local x 0.
    void UpdateWaitSlots(bool withAnim);
    /// Orders levelColors so a colour does not follow itself while another is left.
    void DistributeColors();
    /// Deals the colours of the screws still on the model out again at random.
    void UpdateScrewColors();
    /// Sets the model's target distance from the zoom value (0..1).
    void MoveModel(float value);
    /// Gives `box` the next colour of the sequence (at once with `isForce`), or
    /// finishes it when none is left.
    void UpdateBoxColor(SlotBoxView& box, bool isForce);

    /// Fisher-Yates from the end with the shared generator.
    template <class T> static void Shuffle(std::vector<T>& list, platform::Random& random)
    {
        int n = static_cast<int>(list.size());
        while (n > 1)
        {
            const int k = random.Range(n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    void Created() override;
    void FirstFrame() override;
    void AfterFrame() override;
    void Destroyed() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    void FitToScreen();
    void EaseModel();
};

} // namespace boltworks
