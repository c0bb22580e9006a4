#pragma once

#include "game/framework/singleton_behivour.h"

namespace game {

/// The parent of popups made on demand that outlive scene loads: its object survives them from
/// the moment it is created.
class UIManagerDontDestroyOnload : public SingletonBehivour<UIManagerDontDestroyOnload> {
    ENGINE_COMPONENT(UIManagerDontDestroyOnload)

public:
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Awake() override;
};

}  // namespace game
