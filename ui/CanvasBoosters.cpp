// The boosters: which ones the level offers, using one from stock, the buy
// screen with its purchase and free grant, the icon flight that credits a
// booster, and what each booster does.

#include <algorithm>

#include "meta/LevelControllerSO.h"
#include "meta/SaveExtension.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

namespace
{
// The level's own entry of the authored list, where the running scene has one; else the
// sequence's current entry.
LevelData EntryOf(LevelControllerSO& sequence, const std::string& sceneName, platform::Settings& settings,
                  platform::Random& random)
{
    for (const LevelData& level : sequence.levels)
        if (level.SceneName == sceneName) return level.Clone();
    return sequence.GetCurrentLevel(settings, random);
}

bool Offers(const LevelData& level, AbilityType type)
{
    switch (type)
    {
    case AbilityType::AddSlot:
        return level.AddSlot;
    case AbilityType::Recolor:
        return level.Recolor;
    case AbilityType::Magnet:
        return level.Magnet;
    case AbilityType::Container:
    case AbilityType::ReviveContainer:
        break;
    }
    return false;
}

// Switches a button's component on or off: while off it takes no press at all.
void SwitchButton(platform::Button* button, bool on)
{
    if (button) button->enabled = on;
}
} // namespace

void CanvasManager::SetAbility()
{
    if (!levelManager || !levelManager->LevelController) return;
    platform::Random& random = GetScene().Get<platform::Random>();
    const LevelData level = EntryOf(*levelManager->LevelController, GetScene().Name(), Store(), random);
    const bool allOpen = SaveExtension::GetSave(Store(), KeyConstants::AllOpen) == 1;
    for (const AbilityType type : StockAbilities)
    {
        AbilityView* view = GetAbility(type);
        if (!view || !(Offers(level, type) || allOpen)) continue;
        view->ActivateAbility(SaveExtension::GetSave(Store(), AbilityKey(type)));
    }
    // A level that opens every wait slot has none left to offer.
    if (AbilityView* view = GetAbility(AbilityType::AddSlot);
        view && view->IsActive() && !levelManager->CanAddWaitSlot())
        view->HideAbility();
}

AbilityView* CanvasManager::GetAbility(AbilityType abilityType) const
{
    for (AbilityView* view : abilities)
        if (view && view->AbilityType == abilityType) return view;
    return nullptr;
}

void CanvasManager::TryUseAbility(AbilityType abilityType, const std::string& title, const std::string& info,
                                  int price, AbilityView* view)
{
    // An ended level takes no booster: nothing would come of it but the stock or coins spent.
    if (!levelManager || levelManager->IsEnded()) return;
    if (abilityType != AbilityType::Container)
    {
        const std::string key = AbilityKey(abilityType);
        const int n = SaveExtension::GetSave(Store(), key);
        if (n != 0)
        {
            if (view) view->UpdateCounter(n - 1);
            SetAbilitiesState(false);
            levelManager->IsBlock.Lock(LockHolder::Booster);
            if (UseAbility(abilityType))
                SaveExtension::SetSave(Store(), key, n - 1);
            else if (view)
                // Nothing to give (the magnet found no screw): the stock stays.
                view->UpdateCounter(n);
            return;
        }
    }
    if (!buyScreen) return;

    PlayClip(SoundType::Tap);
    SetBuyButtons(false);
    if (titleText) titleText->text = title;
    if (infoText) infoText->text = info;
    if (priceText) priceText->text = std::to_string(price);
    if (priceBlockText) priceBlockText->text = std::to_string(price);
    for (const BuyPreview& preview : previews)
        if (preview.Preview) preview.Preview->SetActive(false);
    for (const BuyPreview& preview : previews)
        if (preview.Preview && preview.Ability == abilityType) preview.Preview->SetActive(true);
    if (blockBuy) blockBuy->SetActive(Money() < price);

    buyAbility = abilityType;
    buyPrice = price;
    buyScreen->SetTakesInput(true);
    levelManager->IsBlock.Lock(LockHolder::BuyScreen);
    PopIn(*buyScreen, buyPopup, [this] { SetBuyButtons(true); });
}

void CanvasManager::HitContainer()
{
    TryUseAbility(AbilityType::Container, ContainerTitle, ContainerInfo, ContainerCost, nullptr);
}

void CanvasManager::BuyAbility()
{
    const int m = Money();
    if (buyPrice > m) return;
    PlayClip(SoundType::Buster);
    if (buyAbility == AbilityType::Container)
    {
        CloseBuyScreen();
        // Charged only when a box opens (the last colour may have gone since the offer).
        if (UseAbility(AbilityType::Container))
        {
            SaveExtension::SetSave(Store(), KeyConstants::Money, m - buyPrice);
            SetMoneyText();
        }
        return;
    }
    AbilityView* view = GetAbility(buyAbility);
    if (!view) return;
    // The coins and the booster are stored together: a crash between them would lose the coins.
    platform::Settings::Batch purchase(Store());
    SaveExtension::SetSave(Store(), KeyConstants::Money, m - buyPrice);
    SetMoneyText();
    CloseBuyScreen();
    SetAbilityAnim(*view);
}

void CanvasManager::ShowAd()
{
    // No advert stands between the button and the booster: it is granted at once.
    GetAdAbility();
}

void CanvasManager::GetAdAbility()
{
    PlayClip(SoundType::Buster);
    if (buyAbility == AbilityType::Container)
    {
        CloseBuyScreen();
        UseAbility(AbilityType::Container);
        return;
    }
    if (AbilityView* view = GetAbility(buyAbility))
    {
        CloseBuyScreen();
        SetAbilityAnim(*view);
    }
}

void CanvasManager::CloseBuyScreen()
{
    PlayClip(SoundType::Tap);
    if (!buyScreen) return;
    GetScene().Get<platform::Tweens>().KillTweensOf(buyScreen->GetNode());
    buyScreen->SetTakesInput(false);
    buyScreen->alpha = 0.0f;
    ReleaseLater(LockHolder::BuyScreen, buyScreen);
}

void CanvasManager::SetBuyButtons(bool enabled)
{
    SwitchButton(buyBackButton, enabled);
    SwitchButton(buyButton, enabled);
    SwitchButton(adButton, enabled);
}

void CanvasManager::SetAbilityAnim(AbilityView& ability)
{
    // The stock is credited now, so leaving the level during the flight loses nothing; the
    // count on the button rises when the icon lands.
    const std::string key = AbilityKey(ability.AbilityType);
    SaveExtension::SetSave(Store(), key, SaveExtension::GetSave(Store(), key) + 1);
    if (abilityGroup) abilityGroup->SetTakesInput(false);

    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    platform::Sequence flight;
    flight.target = GetNode().Ref();
    platform::UiImage* icon = abilityAnim;
    if (icon)
    {
        flight.At(0.0f,
                  [&tweens, icon, &ability]
                  {
                      platform::Node& node = icon->GetNode();
                      node.SetLocalPosition(platform::Vec3(0.0f));
                      if (auto* rect = node.GetComponent<platform::UiRect>())
                          rect->position = platform::Vec2(0.0f);
                      node.SetLocalScale(platform::Vec3(0.0f));
                      if (ability.Image) icon->image = ability.Image->image;
                      node.SetActive(true);
                      platform::TweenOptions grow;
                      grow.ease = platform::Easing::OutBack;
                      tweens.ScaleTo(node, platform::Vec3(FlightGrowScale), FlightGrowTime, grow);
                  });
        flight.At(FlightGrowTime,
                  [&tweens, icon, &ability]
                  {
                      platform::Node& node = icon->GetNode();
                      platform::TweenOptions flyOptions;
                      flyOptions.ease = platform::Easing::InSine;
                      tweens.ScaleTo(node, platform::Vec3(FlightLandScale), FlightMoveTime, flyOptions);
                      auto* rect = node.GetComponent<platform::UiRect>();
                      if (!rect || !ability.Image || !node.Parent()) return;
                      const platform::Vec2 from = rect->position;
                      const platform::Vec2 to = platform::OffsetInCanvas(ability.Image->GetNode(), *node.Parent())
                                                    .value_or(platform::Vec2(0.0f));
                      flyOptions.target = node.Ref();
                      tweens.Value(
                          0.0f, 1.0f, FlightMoveTime,
                          [rect, from, to](float t) { rect->position = from + (to - from) * t; }, flyOptions);
                  });
    }
    flight.At(FlightEnd,
              [this, icon, &ability, key]
              {
                  ability.UpdateCounter(SaveExtension::GetSave(Store(), key));
                  if (icon) icon->GetNode().SetActive(false);
                  if (abilityGroup) abilityGroup->SetTakesInput(true);
              });
    tweens.Play(std::move(flight));
}

bool CanvasManager::UseAbility(AbilityType abilityType)
{
    if (!levelManager) return false;
    LevelManager& level = *levelManager;
    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    switch (abilityType)
    {
    case AbilityType::AddSlot:
    {
        int count = 0;
        // The wait slot's sequence lets go of the board and brings the row back itself.
        const bool gave = level.AddWaitSlot(count);
        if (count >= static_cast<int>(level.waitSlots.size()))
            if (AbilityView* view = GetAbility(AbilityType::AddSlot)) view->HideAbility();
        return gave;
    }
    case AbilityType::Recolor:
    {
        if (level.IsEnded())
        {
            EndBooster();
            return false;
        }
        PlayClip(SoundType::Recolor);
        platform::Sequence recolor;
        recolor.target = GetNode().Ref();
        recolor.Call([&level] { level.UpdateScrewColors(); }).Interval(RecolorInterval);
        recolor.loops = RecolorPasses;
        recolor.onComplete = [this] { EndBooster(); };
        tweens.Play(std::move(recolor));
        return true;
    }
    case AbilityType::Magnet:
    {
        const int pulled = level.FillSlotBoxes();
        if (pulled > 0) PlayClip(SoundType::Magnet);
        // The pulled screws fly on by themselves.
        EndBooster();
        return pulled > 0;
    }
    case AbilityType::Container:
        // The buy screen's closing lets go of the board.
        return level.AddSlotBox();
    case AbilityType::ReviveContainer:
    {
        if (!level.ChangeNextColor()) return false;
        platform::Sequence revive;
        revive.target = GetNode().Ref();
        revive.At(ReviveHold, [this] { EndBooster(); });
        tweens.Play(std::move(revive));
        return true;
    }
    }
    return false;
}

void CanvasManager::EndBooster()
{
    if (!levelManager) return;
    levelManager->IsBlock.Unlock(LockHolder::Booster);
    if (!levelManager->IsEnded()) SetAbilitiesState(true);
}

} // namespace boltworks
