#pragma once

#include "engine/core/core.h"

namespace game {

/// A timed charge that a designer-wired event arms (`BombAfter`, an action). When its fuse of
/// `duration` game seconds has burnt it explodes: silently when the figure is more than 10
/// units away; on a body segment it also kicks that segment. Off-screen it is put out: it is
/// destroyed without exploding.
class Bomb : public engine::Component {
    ENGINE_COMPONENT(Bomb)

public:
    /// Beyond this distance from the figure the explosion makes no sound.
    static constexpr float kSilentDistance = 10;

    /// Fuse, seconds of game time.
    float duration = 1;
    /// Explosion effect; its sound player (ASound) is silenced for a distant blast.
    engine::Ref<engine::GameObject> par;
    /// Kick strength on the segment the bomb sits on.
    float speed_impact_bone = 50;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void OnBecameInvisible() override;

    /// Arms the fuse (a second call while it burns does nothing).
    void BombAfter();
    /// The explosion.
    void bomb();

    bool armed() const { return static_cast<bool>(ieBomb_); }

private:
    engine::Sequence IEBomb();

    engine::SequenceHandle ieBomb_;
    bool done_ = false;
};

}  // namespace game
