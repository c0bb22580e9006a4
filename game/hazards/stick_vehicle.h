#pragma once

#include "engine/core/core.h"

namespace game {

class Stickman;
class Vehicle;

/// The root of every vehicle template: pairs one figure with one vehicle, seats the figure at
/// creation, carries out the driving buttons (gas, brake, eject) and turns a crash detected by
/// either partner into the crash of both.
class StickVehicle : public engine::Component {
    ENGINE_COMPONENT(StickVehicle)

public:
    /// The pairing created last.
    static inline engine::Ref<StickVehicle> instance;

    bool is_home_intro = false;
    bool completed = false;
    engine::Ref<game::Vehicle> vehicle;
    engine::Ref<game::Stickman> stickman;
    float gas_force_x = 100;
    bool static_stickman = true;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void BtnGas();
    void BtnBreak();
    void BtnEject();

private:
    engine::Sequence IEStart();
};

}  // namespace game
