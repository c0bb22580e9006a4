/*
 * Registers the run's component types with the engine and hooks up one named reset for the static
 * state they share. The reset empties the instance references, the contact list, the sound times
 * and the pending replay code together, so that a new start does not see what the last one left.
 */
#include "game/run/run_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "game/run/a_sound.h"
#include "game/run/bone.h"
#include "game/run/camera_follow.h"
#include "game/run/ingame_popup.h"
#include "game/run/replay_code_label.h"
#include "game/run/replay_popup.h"
#include "game/run/replay_receipt_row.h"
#include "game/run/replay_recorder.h"
#include "game/run/replay_timeline.h"
#include "game/run/replay_view.h"
#include "game/run/setting_popup.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/run/stickman_balance.h"
#include "game/run/test_posture.h"
#include "game/run/time_scale_control.h"

namespace game {

void RegisterRunComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Stickman>();
    ComponentRegistry::Register<StickmanBalance>();
    ComponentRegistry::Register<Bone>();
    ComponentRegistry::Register<TestPosture>();
    ComponentRegistry::Register<CameraFollow>();
    ComponentRegistry::Register<TimeScaleControl>();
    ComponentRegistry::Register<SoundControl>();
    ComponentRegistry::Register<ASound>();
    ComponentRegistry::Register<IngamePopup>();
    ComponentRegistry::Register<SettingPopup>();
    ComponentRegistry::Register<ReplayRecorder>();
    ComponentRegistry::Register<ReplayPopup>();
    ComponentRegistry::Register<ReplayCodeLabel>();
    ComponentRegistry::Register<ReplayReceiptRow>();
    ComponentRegistry::Register<ReplayTimeline>();
    ComponentRegistry::Register<ReplayView>();
    // Statics live as long as the process, not the scene. A new static in one of these components
    // needs its own line here, since this function clears nothing by itself.
    engine::RegisterStaticReset("game.run", [] {
        Stickman::instance.reset();
        Bone::collisions.clear();
        Bone::sound_ouch_time = 0;
        Bone::sound_hit_time = 0;
        CameraFollow::instance.reset();
        TimeScaleControl::instance.reset();
        SoundControl::instance.reset();
        ReplayRecorder::instance.reset();
        // A code left pending would give its seed, hero and vehicle to the next level built.
        ReplayRecorder::pending_code.reset();
        ReplayPopup::instance.reset();
    });
}

}  // namespace game
