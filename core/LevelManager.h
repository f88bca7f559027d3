#pragma once
// The controller of one level: it sets the board up, turns taps into moves
// and keeps the level's counters and colour sequence.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "anim/KinevoExtension.h"
#include "board/ColorControllerSO.h"
#include "board/LevelSettings.h"
#include "board/LevelState.h"
#include "board/SlotBoxView.h"
#include "board/SlotView.h"
#include "board/Spark.h"
#include "core/BoardFit.h"
#include "core/LevelHud.h"
#include "platform/camera/Screen.h"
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
class BoltManager;
class ModelManager;
class LevelControllerSO;

/// Its LevelState part (lock, zoom flag, garbage collector, materials) is what the pieces below
/// it read through the reference the scene builder gives them.
class LevelManager : public platform::ComponentOf<LevelManager>, public LevelState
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
    LevelControllerSO* LevelController = nullptr;
    boltworks::AudioManager* AudioManager = nullptr;
    const ColorControllerSO* colorController = nullptr;
    platform::Node* mainCamera = nullptr;
    platform::Node* wrenchEffect = nullptr;
    platform::Node* poofEffect = nullptr;
    /// Template of the spark effect.
    platform::Node* sparksEffect = nullptr;
    /// Probe box of the blocking test.
    platform::BoxCollider* checkCollider = nullptr;
    /// The level's interface (ui/'s CanvasManager).
    LevelHud* canvasManager = nullptr;
    LevelSettings settings;
    std::vector<SlotBoxView*> slotBoxes;
    std::vector<SlotView*> waitSlots;
    /// Objects shifted to fit the screen's proportions (the box and wait rows).
    std::vector<platform::Node*> aspectObjects;
    ModelManager* modelManager = nullptr;
    platform::Vec3 targetModelPos{0.0f};
    /// The camera's own place and turn, taken when the scene starts: the model is framed from there
    /// whatever has moved the camera since (the opening's glide starts elsewhere).
    platform::Vec3 cameraPlace{0.0f};
    platform::Quat cameraTurn{1.0f, 0.0f, 0.0f, 0.0f};
    /// Where the level's interface leaves room for the board, now; set by the scene builder. With it the
    /// model is framed to fill the free area and the rows keep their place beside the interface, on
    /// every screen and again whenever the screen changes; without it the plain proportional shift and
    /// zoom line apply.
    std::function<std::optional<BoardLayout>()> boardLayout;
    /// The room the model takes over its idle turn, measured when its first frame begins.
    TurnBounds modelBounds;
    /// The zoom value the model was last framed for (0..1).
    float zoomValue = 0.5f;
    int railLayer = -1;
    /// Colours of every box of the level, in the order they are handed out.
    std::vector<ColorType> levelColors;
    /// Pooled sparks; a deque so a lent spark stays put while the pool grows.
    std::deque<Spark> effects;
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

    // Taps (after every frame's updates).
    /// Opens the buy offer when the press hit a locked box.
    void TryHitContainer();
    /// The bolt under the pointer, or nullptr.
    BoltManager* TryHitBolt();
    /// Takes the top screw of the bolt under the pointer, or shows that it is blocked.
    void TryExtractScrew(bool isForce);
    /// True when nothing but rails stands in front of the bolt.
    bool IsCanExtract(BoltManager& bolt);
    /// A free spark from the pool (made when all are busy), already marked busy.
    Spark& GetOrCreateSpark();

    // Placement.
    /// Sends a freed screw to a box of its colour or to the wait row.
    void SetScrewToSlot(ScrewView& screw);
    /// Moves waiting screws into boxes of their colour, leftmost first, then the screws that found no
    /// place at all into such a box or a freed wait slot.
    void CheckWaitSlots();

    // End of the level.
    /// Ends the level as won when no box is in play.
    void TryWinGame();
    /// Ends the level as lost when no open wait slot is free.
    void TryLoseGame();
    /// Records the end, locks the board and opens the end screen.
    void SetGameEnd(bool isWin);
    /// Holds or lets go of the lock for writers that name no holder (LockHolder::Other).
    void SetLockState(bool state) { IsBlock = state; }
    /// The level has ended and no revive has brought it back.
    bool IsEnded() const { return IsBlock.IsHeldBy(LockHolder::LevelEnd); }
    /// Screws taken off the model so far.
    float GetScore() const { return static_cast<float>(screwsMax - screwsAmount); }
    /// True when a locked box exists; the first one becomes buySlotBox.
    bool HaveCloseBoxSlots();

    // Boosters on the board. Each returns whether it gave anything, so the caller charges only
    // then; when it gives nothing it changes nothing and lets go of the booster's hold.
    /// Opens the next wait slot with the wrench and slides the row to its new centre; `count`
    /// receives the number of open wait slots. Holds the board until the row has settled (2.1 s).
    bool AddWaitSlot(int& count);
    /// A further wait slot exists and can be opened now.
    bool CanAddWaitSlot() const;
    /// Unlocks buySlotBox in the next colour of the sequence.
    bool AddSlotBox();
    /// The revive: unlocks buySlotBox (the first locked box when none is chosen) in the colour
    /// of the leftmost waiting screw that can still get a box, bringing that colour forward. An
    /// ended level goes on, its lock passed to LockHolder::Booster for the caller to let go.
    bool ChangeNextColor();
    /// ChangeNextColor would unlock a box.
    bool CanChangeNextColor() const;
    /// The magnet: pulls screws of the open boxes' colours off the model, as many as the boxes
    /// can take; returns how many.
    int FillSlotBoxes();

    /// Fisher-Yates from the end with the shared generator, on a vector or a span of one.
    template <class List> static void Shuffle(List&& list, platform::Random& random)
    {
        int n = static_cast<int>(std::size(list));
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
    /// Backs a screw out of its bolt and places it when the lift ends.
    void LiftScrew(ScrewView& screw, BoltManager& bolt);
    /// The slide of AddWaitSlot has ended: the row takes input again.
    void EndWaitSlotSlide();
    bool UnlockBuySlotBox();
    /// Index in levelColors, from boxIndex on, of the colour the revive brings forward, or -1.
    int ReviveColorIndex() const;
    /// A booster's sequence is over: its hold goes, and the booster row returns unless the level ended.
    void EndBoosterHold();
    /// The rows for this screen: the proportional shift, or their place beside the interface.
    void FitToScreen();
    /// Measures the screen and the interface again: the rows and the model's framing follow.
    void FitBoard();
    /// Places the rows beside the interface for `layout`.
    void PlaceRows(const BoardLayout& layout);
    /// The distance at which the model fills the free area of `layout`.
    void FrameModel(const BoardLayout& layout);
    /// Where the framed model heads for at zoom value `t` (0..1).
    platform::Vec3 FramedTarget(float t) const;
    /// The screen or its insets changed since the last fit: fit again, keeping the zoom and the
    /// model's easing.
    void RefitWhenChanged();
    /// The view from the camera's own place onto the screen as it is now.
    CameraView ViewFromPlace() const;
    void EaseModel();
    void PlayClip(SoundType type);
    SoundAction ClipPlayer();

    /// Screws backing out of their bolts, not yet given a slot.
    std::vector<ScrewView*> liftingScrews;
    /// Screws that found neither a box nor a free wait slot (the row and the slots beyond it were full,
    /// the boxes of their colour being replaced): they hang where they came off until a box of their
    /// colour opens or a wait slot frees.
    std::vector<ScrewView*> strandedScrews;
    bool isAddingWaitSlot = false;

    /// A row as the scene made it, for the reference screen.
    struct RowMade
    {
        platform::Node* node;
        platform::Vec3 position;
        platform::Quat rotation;
        LocalBox bounds;
    };
    std::vector<RowMade> rowsMade;
    /// The screen the board was last fitted to.
    platform::Vec2 fittedScreen{0.0f};
    platform::ScreenInsets fittedInsets;
    /// The framed model: the direction from the camera's place through the free area's middle, the
    /// distance along it at the middle zoom, and where the model rests before any framing.
    platform::Vec3 fitDirection{0.0f, 0.0f, 1.0f};
    float fitDistance = 0.0f;
    platform::Vec3 modelHome{0.0f};
    bool modelFramed = false;
};

} // namespace boltworks
