#include "engine/render/renderer.h"

#include "engine/core/field_visitor.h"

namespace engine {

// A renderer that comes back (pooled arrows, reused effects) has not been seen yet.
void Renderer::OnEnable() {
    visible_ = false;
}

void Renderer::RendererFields(FieldVisitor& v) {
    v("sorting_order", sorting_order_);
}

}  // namespace engine
