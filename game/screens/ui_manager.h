#pragma once

#include "game/framework/singleton_behivour.h"

namespace game {

/// The parent of popups made on demand that live with their scene.
class UIManager : public SingletonBehivour<UIManager> {
    ENGINE_COMPONENT(UIManager)

public:
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
};

}  // namespace game
