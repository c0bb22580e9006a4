#pragma once

#include <vector>

#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/data/mission_data.h"
#include "game/screens/popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// The in-game mission banner: 2 s after a level is spawned it slides down from above the
/// screen with the first mission not yet complete, stays 3 s after opening and slides back up,
/// about 4.4 s in all, on real time so slow motion does not slow it. When every mission is
/// complete there is nothing to chase, and after an early launch the run has begun: in both
/// cases the banner stays away.
class MissionIngamePopup : public Popup {
    ENGINE_COMPONENT(MissionIngamePopup)

public:
    /// Anchored y of `main` off screen and in view, canvas units.
    static constexpr float kHiddenY = 1000;
    static constexpr float kShownY = 200;

    /// Goal icons by `mission_name` value (eight, in enum order).
    std::vector<engine::AssetRef<engine::Sprite>> icons;
    engine::Ref<engine::Image> img_icon;
    engine::Ref<engine::Text> txt_mission_content;
    engine::Ref<engine::Text> txt_mission_progress;
    engine::AssetRef<game::MissionData> mission_data;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void OnDisable() override;

    /// Opens with the first incomplete mission slot; does not open when there is none or when
    /// the run has already been launched.
    void Show(const std::any& data = {}) override;

    /// The position of the first mission slot, in saved order, that is not complete; -1 when
    /// every slot is complete or nothing is loaded.
    int FirstIncompleteSlot() const;

private:
    engine::TweenHandle leave_timer_;
};

}  // namespace game
