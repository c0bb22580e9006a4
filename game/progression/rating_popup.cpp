/*
 * Takes a star choice and acts on it when the rate button is used. SelectStar keeps the choice in
 * count and lights the stars to match; RateUs reads count to pick between a thank-you toast and
 * the store page. Both branches then meet to store the answer and hide the popup.
 */
#include "game/progression/rating_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/data/saved_state.h"
#include "game/screens/noti_popup.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

constexpr int kStarCount = 5;
// The lowest choice that leads to the store page; 3 still gets the toast.
constexpr int kStoreStars = 4;

}  // namespace

void RatingPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("stars", stars);
    v("hand", hand);
    v("txt_title", txt_title);
    v("store_page", store_page);
}

void RatingPopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("count", count);
}

void RatingPopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("SelectStar1", [this] { SelectStar(1); });
    a("SelectStar2", [this] { SelectStar(2); });
    a("SelectStar3", [this] { SelectStar(3); });
    a("SelectStar4", [this] { SelectStar(4); });
    a("SelectStar5", [this] { SelectStar(5); });
    a("RateUs", [this] { RateUs(); });
}

void RatingPopup::Validate(engine::AssetErrors& errors) const {
    if (stars.size() != kStarCount) {
        errors.AddField("stars", "has " + std::to_string(stars.size()) + " entries, needs " +
                                     std::to_string(kStarCount));
    }
    if (!store_page) errors.AddField("store_page", "is not set");
}

void RatingPopup::OnEnable() {
    if (txt_title) {
        txt_title->text = "Enjoying " + engine::Engine::current()->device().ProductName() + "?";
    }
}

void RatingPopup::SelectStar(int stars_chosen) {
    count = stars_chosen;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        // Sets the later stars off as well as the earlier ones on, so a choice can be lowered:
        // going from 5 to 3 keeps entries 0 to 2 lit and turns 3 and 4 off.
        if (stars[i]) stars[i]->SetActive(i < count);
    }
    if (hand) hand->SetActive(false);
}

void RatingPopup::RateUs() {
    UIController* ui = UIController::instace.get();
    // A count of 0, with no star chosen yet, takes this branch too.
    if (count < kStoreStars) {
        if (ui && ui->NotiPopup) ui->NotiPopup->ShowNoti("Thank you!", true);
    } else {
        engine::Device& device = engine::Engine::current()->device();
        // An unset store page and one without an address for this app both end as an empty
        // optional, so one error below covers the two cases.
        const std::optional<std::string> url =
            store_page ? store_page->UrlFor(device.Identifier()) : std::nullopt;
        if (!url) {
            engine::Log::Error("RatingPopup: no valid store page address for \"{}\" (see {})",
                               device.Identifier(), StorePage::kPath);
        } else if (!device.OpenUrl(*url)) {
            engine::Log::Error("RatingPopup: the store page {} could not be opened", *url);
        }
    }
    // The player has answered either way; an unreachable store page is logged, not asked again.
    SavedState().set_rate_use(true);
    Hide();
}

}  // namespace game
