#pragma once

#include "game/data/mission_data.h"
#include "game/screens/popup.h"

namespace engine {
class Text;
}

namespace game {

/// The results screen: turns the run's figures into coins, shows the score breakdown, a
/// record banner and one mission line, and offers replay, menu and a video bonus.
class CompletePopup : public Popup {
    ENGINE_COMPONENT(CompletePopup)

public:
    /// Times the results screen has opened in this process (the rating prompt reads it).
    static inline int show_count = 0;

    engine::Ref<engine::Text> txt_label;
    engine::AssetRef<MissionData> missionData;
    engine::Ref<engine::GameObject> missionObj;
    engine::Ref<engine::Text> txt_mission_coin, txt_mission_content, txt_mission_progress;
    engine::Ref<engine::GameObject> new_record_par;
    engine::Ref<engine::Transform> btn_coin_video;
    engine::Ref<engine::GameObject> btn_replay;
    engine::Ref<engine::Text> txt_score, txt_damage_score, txt_air_time_score, txt_flip_score,
        txt_bone_breaking_score, txt_coin, txt_coin_video;
    /// The video bonus: 20 when the screen is created, raised at every opening.
    int coin_video = 20;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void OnDisable() override;

    void Show(const std::any& data = {}) override;
    void Replay();
    void ToMenu();
    void AddCoin();

    /// The coins of a run, in single precision as the game computes them.
    static int CoinsFor(float damage_score, float air_time_score, int flip_count,
                        float bone_breaking_score, int level_count_play);
};

}  // namespace game
