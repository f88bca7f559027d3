/*
 * Runs the roulette as a loop of two halves: an endless tween writes the cursor's x, and each
 * frame reads it back to light a sector and keep its multiplier. The press clears `needUpdate`,
 * which freezes that multiplier, and the payout then uses it.
 */
#include "ui/RouletteView.h"

#include <string>

#include "meta/SaveExtension.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiRect.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

float RouletteView::CursorX() const
{
    if (!cursor) return 0.0f;
    // The rectangle is read first because it is what the layout goes by; the node's own x serves
    // only a cursor without one.
    if (const auto* rect = cursor->GetComponent<platform::UiRect>()) return rect->position.x;
    return cursor->LocalPosition().x;
}

void RouletteView::SetCursorX(float x)
{
    if (!cursor) return;
    // The layout places the cursor by its rectangle; the node's own position follows it.
    if (auto* rect = cursor->GetComponent<platform::UiRect>()) rect->position.x = x;
    platform::Vec3 local = cursor->LocalPosition();
    local.x = x;
    cursor->SetLocalPosition(local);
}

void RouletteView::FirstFrame()
{
    if (adButton) adButton->onClick.Add([this] { ShowAd(); });
    if (!cursor) return;
    platform::TweenOptions sweep;
    sweep.ease = platform::Easing::InOutCubic;
    sweep.loops = platform::Endless;
    sweep.loopMode = platform::LoopMode::BackAndForth;
    // Tying the tween to the cursor is what lets `ShowAd` stop it with `KillTweensOf`.
    sweep.target = cursor->Ref();
    GetScene().Get<platform::Tweens>().Value(
        CursorX(), -MaxCursor, SweepTime, [this](float x) { SetCursorX(x); }, sweep);
}

void RouletteView::Frame()
{
    if (!needUpdate) return;
    const float x = CursorX();
    // The loop has no early exit, because each sector must also get its highlight switched off. At
    // x = 100, sectors 0 to 100 (times 2) and 100 to 200 (times 3) both light up and the later
    // one's 3 stands. In a gap between sectors no highlight shows and the last multiplier is kept.
    for (const Numbers& sector : nums)
    {
        if (sector.Num) sector.Num->SetActive(false);
        if (x < sector.Min || x > sector.Max) continue;
        if (sector.Num) sector.Num->SetActive(true);
        tempMultiplier = sector.Multiplier;
        if (multiplierText) multiplierText->text = "X" + std::to_string(sector.Multiplier);
    }
}

void RouletteView::ShowAd()
{
    // One press, and only on the won level's screen before it is left: the plain reward has
    // been paid by then.
    if (!needUpdate || !canvasManager || canvasManager->OpenEndScreen() != CanvasManager::EndScreen::Win ||
        canvasManager->IsLeaving())
        return;
    if (adButton) adButton->GetNode().SetActive(false);
    // Clearing the flag shuts out a second payout and also stops `Frame`, so the multiplier paid
    // is the last one shown.
    needUpdate = false;
    if (cursor) GetScene().Get<platform::Tweens>().KillTweensOf(*cursor);
    GetReward();
}

void RouletteView::GetReward()
{
    if (!canvasManager) return;
    const int m = tempMultiplier;
    const int r = canvasManager->GetReward();
    platform::Settings& settings = GetScene().Get<platform::Settings>();
    // Only the difference is added, as the plain reward is already in the balance: with a reward
    // of 20 and a multiplier of 3, 60 - 20 = 40 coins go in while the label and `endReward` show
    // 60. A multiplier of 1 adds nothing.
    SaveExtension::SetSave(settings, KeyConstants::Money,
                           SaveExtension::GetSave(settings, KeyConstants::Money) + m * r - r);
    canvasManager->endReward = m * r;
    if (rewardText) rewardText->text = "+" + std::to_string(m * r);
    canvasManager->LoadNextScene(false, true);
}

void RouletteView::RemapReferences(const platform::CloneMap& map)
{
    canvasManager = map.Map(canvasManager);
    rewardText = map.Map(rewardText);
    multiplierText = map.Map(multiplierText);
    cursor = map.Map(cursor);
    adButton = map.Map(adButton);
    // Taken by reference, so the new highlight lands in the vector and not in a copy.
    for (Numbers& sector : nums)
        sector.Num = map.Map(sector.Num);
}

} // namespace boltworks
