#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/render_context.h"
#include "engine/render/world_rect.h"

namespace engine {

/// Base of everything drawn in the world (sprites, text meshes, lines, particles).
///
/// Drawing order, through each camera: lower `sorting_order` first; within one sorting order,
/// larger world z first, so a smaller z is in front (the camera looks toward +z); within the
/// same z, the order in which they became active (for a template or scene that is hierarchy
/// order, depth first), so later objects are in front.
///
/// Visibility: after LateUpdate the render system marks each enabled renderer seen or not by
/// the enabled cameras; an object whose renderers go from seen to unseen gets OnBecameInvisible
/// on every component, and OnBecameVisible when one is seen again.
class Renderer : public Component {
public:
    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    /// Subclasses that override these call the base first.
    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer of active objects, in the order they became so. Kept as
    /// renderers are enabled and disabled, so a frame never walks the whole world to find them.
    static std::vector<Renderer*> Enabled();
    /// The same into `out`, reusing its storage.
    static void Enabled(std::vector<Renderer*>& out);

    int sorting_order() const { return sorting_order_; }
    void set_sorting_order(int order) { sorting_order_ = order; }
    /// Seen by a camera at the last visibility check.
    bool is_visible() const { return visible_; }

    /// World-space bounds of what it draws; empty when it draws nothing.
    virtual WorldRect bounds() const = 0;
    /// Draws through one camera. Called by the render system for renderers whose bounds overlap
    /// that camera's view.
    virtual void Draw(RenderContext& context) = 0;

protected:
    /// Lists the base's designer fields; subclasses call it from their Fields.
    void RendererFields(FieldVisitor& v);

private:
    friend class RenderSystem;
    int sorting_order_ = 0;
    bool visible_ = false;
    // The visibility pass's own bookkeeping: seen before this pass, and the last pass that
    // looked at this renderer's object.
    bool was_visible_ = false;
    std::uint32_t looked_at_pass_ = 0;
    int enabled_slot_ = -1;
};

}  // namespace engine
