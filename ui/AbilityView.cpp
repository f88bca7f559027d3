/*
 * Switches one booster button between offered and covered, keeps its count or badge current and
 * hands presses to the subscribed action. Parts that are not set are skipped.
 */
#include "ui/AbilityView.h"

#include "platform/scene/Node.h"

namespace boltworks
{

void AbilityView::SubscribeButton(Action action)
{
    if (!abilityButton || !action) return;
    // The node's reference is checked before any member is read, since the handler holds a bare
    // `this`; the texts and price are those at the time of the press.
    abilityButton->onClick.Add(
        [this, self = GetNode().Ref(), action = std::move(action)]
        {
            if (self.IsAlive()) action(AbilityType, titleText, infoText, price, this);
        });
}

void AbilityView::ActivateAbility(int count)
{
    if (abilityButton) abilityButton->interactable = true;
    if (blocker) blocker->SetActive(false);
    if (activeItems) activeItems->SetActive(true);
    // Set here too because UpdateCounter leaves the text alone at 0; this way a 0 still replaces
    // an old number.
    if (counter) counter->text = std::to_string(count);
    UpdateCounter(count);
}

void AbilityView::HideAbility()
{
    if (abilityButton) abilityButton->interactable = false;
    if (blocker) blocker->SetActive(true);
    if (activeItems) activeItems->SetActive(false);
}

void AbilityView::UpdateCounter(int count)
{
    if (count == 0)
    {
        if (buyButton) buyButton->SetActive(true);
        return;
    }
    if (buyButton) buyButton->SetActive(false);
    if (counter) counter->text = std::to_string(count);
}

bool AbilityView::IsActive() const
{
    return abilityButton && abilityButton->interactable && (!activeItems || activeItems->ActiveSelf());
}

void AbilityView::RemapReferences(const platform::CloneMap& map)
{
    Image = map.Map(Image);
    blocker = map.Map(blocker);
    activeItems = map.Map(activeItems);
    buyButton = map.Map(buyButton);
    abilityButton = map.Map(abilityButton);
    counter = map.Map(counter);
}

} // namespace boltworks
