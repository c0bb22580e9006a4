#pragma once

#include <vector>

#include "game/progression/store_page.h"
#include "game/screens/popup.h"

namespace engine {
class Text;
}

namespace game {

/// The rating prompt: one to five stars, then the rate button. Four or five stars open the app
/// store's page of this app through the device; fewer only thank the player. Either answer
/// sets `rate_use`, so the controller never opens the prompt again; closing it otherwise does
/// not.
class RatingPopup : public Popup {
    ENGINE_COMPONENT(RatingPopup)

public:
    /// The five lit star images, in order.
    std::vector<engine::Ref<engine::GameObject>> stars;
    /// The pointing-hand hint, hidden at the first star chosen.
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::Text> txt_title;
    /// The store page address prefix of this build.
    engine::AssetRef<StorePage> store_page;
    /// Stars chosen so far; 0 until one is.
    int count = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// "SelectStar1" to "SelectStar5" and "RateUs" besides the popup's own.
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    /// Titles the prompt "Enjoying " + the product name + "?".
    void OnEnable() override;

    /// The star button `stars_chosen` (1 to 5): lights that many stars and hides the hand.
    void SelectStar(int stars_chosen);
    /// The rate button: below four stars "Thank you!", else the store page; then `rate_use`
    /// and a plain close.
    void RateUs();
};

}  // namespace game
