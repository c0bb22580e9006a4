/*
 * Keeps a list of the enabled canvases and fits each root canvas to the window. OnEnable lists a
 * canvas and, when a UI system exists, lays it out at once through ApplyScreen. That call picks a
 * scale, derives the size in canvas units from it, and writes both into the RectTransform and the
 * Transform. A nested canvas is listed as well but leaves its placement to its parent's tree.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Refs, not pointers: a world torn down without lifecycle calls leaves dead entries behind.
std::vector<Ref<Canvas>>& Listed() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

void Unlist(const Canvas* canvas) {
    // Dead entries are swept out along with the canvas asked for, and a canvas already removed is
    // no error, so OnDisable and OnDestroy may both call this.
    std::erase_if(Listed(), [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}
}  // namespace

void Canvas::Fields(FieldVisitor& v) {
    v("reference_resolution", reference_resolution);
    v("scale_mode", scale_mode);
    v("match", match);
    v("sorting_order", sorting_order);
}

void Canvas::Awake() {
    RectTransform::Of(game_object());
}

void Canvas::OnEnable() {
    // The flag keeps a canvas from being listed twice. Enabling it again after a disable puts it
    // at the end.
    if (!listed_) Listed().emplace_back(this);
    listed_ = true;
    // Fitted at once, so that objects placed before the first layout (a screen built and read in
    // the same frame) land in the right rectangle.
    if (UiSystem* ui = UiSystem::current(); ui && is_root()) ApplyScreen(ui->screen_size());
}

void Canvas::OnDisable() {
    Unlist(this);
    listed_ = false;
}

void Canvas::OnDestroy() {
    Unlist(this);
    listed_ = false;
}

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    // A zero or negative side has no usable logarithm; 1 also keeps size() from dividing by zero.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float log_w = std::log(screen.x / reference.x);
    const float log_h = std::log(screen.y / reference.y);
    // Blending logarithms treats doubling and halving as equal and opposite: 3840 x 540 on a 1920
    // x 1080 grid has ratios 2 and 0.5, and a match of 0.5 gives 1, where a linear blend gives
    // 1.25.
    return std::exp(log_w + (log_h - log_w) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, CanvasScaleMode mode, float match) {
    if (mode == CanvasScaleMode::Expand) {
        if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
        return std::min(screen.x / reference.x, screen.y / reference.y);
    }
    return ScaleFor(screen, reference, match);
}

Vec2 Canvas::size() const {
    return screen_size_ / scale_factor_;
}

bool Canvas::is_root() const {
    const Transform* parent = transform()->parent();
    // The search starts at the parent because RootOf counts the object itself, which holds this
    // canvas.
    return !parent || !RootOf(parent->game_object());
}

RectTransform* Canvas::rect_transform() const {
    return RectTransform::Of(game_object());
}

void Canvas::ApplyScreen(Vec2 screen) {
    RectTransform* rt = rect_transform();
    if (!is_root()) {
        rt->canvas_root_ = false;
        return;
    }
    screen_size_ = screen;
    scale_factor_ = ScaleFor(screen, reference_resolution, scale_mode, match);
    rt->canvas_root_ = true;
    rt->anchor_min_ = rt->anchor_max_ = rt->pivot_ = Vec2(0.5f);
    rt->anchored_position_ = Vec2(0);
    rt->parent_rect_ = {};
    // size() reads the two members set above, so they must come first: 1280 x 720 at scale 2/3
    // gives 1920 x 1080.
    rt->size_delta_ = size();
    rt->placed_ = true;

    Transform* t = transform();
    Vec3 scale(scale_factor_, scale_factor_, 1);
    // Cancels the parent's scale: under a parent scaled by 2, a factor of 0.5 becomes a local
    // 0.25.
    if (const Transform* parent = t->parent()) scale /= parent->lossy_scale();
    const Vec3 position(screen * 0.5f, 0);
    if (t->position() != position) t->set_position(position);
    if (t->local_scale() != scale) t->set_local_scale(scale);
    if (t->local_euler_angles() != Vec3(0)) t->set_local_euler_angles(Vec3(0));
}

// This is the live list: enabling or disabling a canvas during a loop over it invalidates the
// iterators. active_canvases() returns a separate vector.
const std::vector<Ref<Canvas>>& Canvas::listed_canvases() {
    return Listed();
}

std::vector<Canvas*> Canvas::active_canvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : Listed()) {
        if (c) out.push_back(c.get());
    }
    return out;
}

Canvas* Canvas::RootOf(const GameObject* object) {
    Canvas* found = nullptr;
    for (const GameObject* g = object; g; g = g->parent_object()) {
        // The walk goes on to the top, so the outermost canvas wins.
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace engine
