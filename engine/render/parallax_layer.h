#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// A background layer that drifts with the main camera: each frame (after LateUpdate work of the
/// game) its position becomes (camera.x × factor.x, camera.y × factor.y) + offset. Factor 1 keeps
/// the layer fixed on screen (a sky), 0 leaves it where it is in the world, and in between it
/// moves slower than the foreground, so far hills look far. With `tile_width` above 0 the
/// layer's children are copies of one picture laid side by side that far apart (one at -w, one
/// at 0, one at +w), and the layer jumps by whole tiles so that a tile always lies under the
/// camera: an endless backdrop from three sprites.
///
/// With `reference_size` above 0 the layer is laid out for a camera of that orthographic size
/// and scales with the camera's size (offset and tiles too), so a backdrop covers the view
/// however far the camera zooms out or in.
///
/// Template fields: "factor" [x, y], "offset" [x, y] (world units), "tile_width",
/// "reference_size".
class ParallaxLayer final : public Component {
    ENGINE_COMPONENT(ParallaxLayer)

public:
    Vec2 factor{0.5f, 1.0f};
    Vec2 offset{0};
    float tile_width = 0;
    float reference_size = 0;

    unsigned FrameCallMask() const override { return kLateUpdateCall; }
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    /// Places the layer for a camera at `camera_position` with `camera_size` (its orthographic
    /// size; only read with `reference_size` set). LateUpdate does this for the main camera.
    void Follow(Vec2 camera_position, float camera_size = 0);
};

}  // namespace engine
