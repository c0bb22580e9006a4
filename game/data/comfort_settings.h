#pragma once

namespace game {

/// The comfort switches of the settings screen, stored with the other settings (1 on, 0 off,
/// default on). They change only what the player sees: a run scores, pays and counts the same
/// whichever way they are set.
class ComfortSettings {
public:
    /// The white X-ray flash of a broken bone ("comfort_bone_flash"); off shows a soft tint.
    static bool bone_flash();
    static void set_bone_flash(bool on);
    /// The camera's zoom onto a break and any shake ("comfort_camera_motion").
    static bool camera_motion();
    static void set_camera_motion(bool on);
};

}  // namespace game
