#pragma once
// One booster button of the level's booster row: its icon, its stock count or
// the "+" badge that offers more, and a cover while the level does not offer
// the booster. A press calls the action it was subscribed with.

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "ui/AbilityType.h"

namespace boltworks
{

class AbilityView : public platform::ComponentOf<AbilityView>
{
public:
    /// What a press calls: the booster, the buy screen's title and description, the price and this button.
    using Action = std::function<void(boltworks::AbilityType, const std::string&, const std::string&, int,
                                      AbilityView*)>;

    /// The booster of this button.
    boltworks::AbilityType AbilityType = boltworks::AbilityType::AddSlot;
    /// The booster's icon; the flying icon copies its picture and lands on it.
    platform::UiImage* Image = nullptr;
    /// What the buy screen says of this booster.
    std::string titleText;
    std::string infoText;
    /// Its price in coins on the buy screen.
    int price = 0;
    /// Shown while the booster is not offered.
    platform::Node* blocker = nullptr;
    /// Shown while it is offered: the icon and the count.
    platform::Node* activeItems = nullptr;
    /// The "+" badge shown instead of the count when the stock is 0.
    platform::Node* buyButton = nullptr;
    platform::Button* abilityButton = nullptr;
    /// The stock count.
    platform::TextLabel* counter = nullptr;

    /// A press of the button calls `action` with this button's booster, texts, price and itself.
    void SubscribeButton(Action action);
    /// Offered: the button works, the cover goes, the icon and `count` show.
    void ActivateAbility(int count);
    /// Not offered: the button is off and covered.
    void HideAbility();
    /// Shows `count`, or the "+" badge when it is 0 (the count's text then stays as it was).
    void UpdateCounter(int count);
    /// The button takes presses and its icon shows.
    bool IsActive() const;

    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
