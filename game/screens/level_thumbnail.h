#pragma once

#include "engine/core/core.h"

namespace game {

/// Shows the rendered picture of a level on its card in the level list (see ThumbnailCache).
/// Sits on the card's preview Image; without a picture on disk the Image keeps its art.
class LevelThumbnail : public engine::Component {
    ENGINE_COMPONENT(LevelThumbnail)

public:
    /// The level, by its place in the level list.
    int level = 0;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;

    /// Forgets the pictures read so far (statics reset).
    static void ResetStatics();
};

}  // namespace game
