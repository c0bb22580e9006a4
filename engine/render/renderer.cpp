#include "engine/render/renderer.h"

#include "engine/core/field_visitor.h"

namespace engine {

namespace {
// Refs, so that a renderer that died without being disabled (an engine torn down) reads empty.
std::vector<Ref<Renderer>>& EnabledList() {
    static std::vector<Ref<Renderer>> list;
    return list;
}
}  // namespace

// A renderer that comes back (pooled arrows, reused effects) has not been seen yet.
void Renderer::OnEnable() {
    visible_ = false;
    auto& list = EnabledList();
    enabled_slot_ = static_cast<int>(list.size());
    list.emplace_back(this);
}

void Renderer::OnDisable() {
    auto& list = EnabledList();
    if (enabled_slot_ >= 0 && enabled_slot_ < static_cast<int>(list.size()) &&
        list[static_cast<std::size_t>(enabled_slot_)].Is(this)) {
        list[static_cast<std::size_t>(enabled_slot_)].reset();
    }
    enabled_slot_ = -1;
}

std::vector<Renderer*> Renderer::Enabled() {
    std::vector<Renderer*> out;
    Enabled(out);
    return out;
}

void Renderer::Enabled(std::vector<Renderer*>& out) {
    auto& list = EnabledList();
    out.clear();
    out.reserve(list.size());
    // Compacts as it goes: slots of disabled or dead renderers are dropped.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Renderer* r = list[i].get();
        if (!r || r->enabled_slot_ != static_cast<int>(i)) continue;
        r->enabled_slot_ = static_cast<int>(kept);
        if (kept != i) list[kept] = list[i];
        ++kept;
        out.push_back(r);
    }
    list.resize(kept);
}

void Renderer::RendererFields(FieldVisitor& v) {
    v("sorting_order", sorting_order_);
}

}  // namespace engine
