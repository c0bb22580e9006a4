#pragma once

#include "engine/core/math.h"
#include "engine/render/world_rect.h"

namespace engine {

class RenderDevice;
class MeshBuilder;

/// What a renderer needs to draw itself through one camera: the device, the camera's mapping
/// from world units to screen pixels, and a scratch mesh to build triangles in.
struct RenderContext {
    RenderDevice& device;
    MeshBuilder& mesh;
    /// World point at the centre of the screen.
    Vec2 view_center{0};
    /// Screen pixels per world unit.
    float pixels_per_unit = 1;
    /// Screen point at the centre of the view, in pixels.
    Vec2 screen_center{0};
    /// The camera's view in world units.
    WorldRect view;

    /// A world point in screen pixels (origin top-left, y down).
    Vec2 ToScreen(Vec2 world) const {
        return {screen_center.x + (world.x - view_center.x) * pixels_per_unit,
                screen_center.y - (world.y - view_center.y) * pixels_per_unit};
    }
};

}  // namespace engine
