/*
 * Lays out the active UI canvases, draws their graphics and answers which graphic lies under a
 * screen point. UpdateLayout sorts the root canvases and walks each tree, parents first,
 * rebuilding a flat draw list and a list of clip rectangles. Draw goes through that list forwards,
 * so later items cover earlier ones, and RaycastAll goes through it backwards to find the topmost
 * first. Both lists last only until the next layout, and the queries run a layout of their own, so
 * they see moves made since the last frame.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {

namespace {

// The system constructed last; a destructor clears it only if it still points to that system, so
// an older one going away does not unset a newer one.
UiSystem* current_system = nullptr;

// Sibling indices from the scene root down, with the scene's place in front: sorting by it
// gives hierarchy order.
// Appended to `key`, which keeps its storage from frame to frame.
void AppendHierarchyKey(const Transform* t, std::vector<int>& key) {
    // Marks where this key starts in the shared buffer, so the final reverse leaves earlier keys
    // alone. Child 2 of root object 1 in scene 0 is collected as 2, 1, 0 and becomes 0, 1, 2.
    const std::size_t begin = key.size();
    for (const Transform* n = t; n; n = n->parent()) key.push_back(n->GetSiblingIndex());
    int scene_index = 0;
    if (World* world = World::current()) {
        scene_index = world->LoadedSceneIndex(t->root()->game_object()->scene());
    }
    key.push_back(scene_index);
    std::reverse(key.begin() + static_cast<std::ptrdiff_t>(begin), key.end());
}

}  // namespace

UiSystem::UiSystem(RenderDevice* device) : device_(device) {
    current_system = this;
}

UiSystem::UiSystem(RenderSystem& render, int overlay_order)
    : device_(&render.device()), render_system_(&render) {
    current_system = this;
    // The callback captures `this`, so the overlay must be removed before this object is gone; the
    // destructor does that while the render system is still the current one.
    overlay_id_ = render.AddOverlay([this](RenderDevice& d) { Draw(d); }, overlay_order);
}

UiSystem::~UiSystem() {
    // The render system may already be gone when the engine takes its systems down.
    if (render_system_ && RenderSystem::current() == render_system_) {
        render_system_->RemoveOverlay(overlay_id_);
    }
    if (current_system == this) current_system = nullptr;
}

UiSystem* UiSystem::current() {
    return current_system;
}

Vec2 UiSystem::screen_size() const {
    // A device's size takes precedence; the stored size serves only a system without one.
    if (device_) return Vec2(device_->width(), device_->height());
    return screen_size_;
}

// The flip is its own inverse: on a screen 1080 high, y 200 becomes 880 and 880 becomes 200.
Vec2 UiSystem::ScreenToUiWorld(Vec2 p) const {
    return {p.x, screen_size().y - p.y};
}
Vec2 UiSystem::UiWorldToScreen(Vec2 p) const {
    return {p.x, screen_size().y - p.y};
}

// Orders by `sorting_order`, then hierarchy, then place in the list. The returned vector is a
// member that the next call refills.
const std::vector<Canvas*>& UiSystem::SortedRootCanvases() {
    // Keys live in one flat buffer and ties fall back to the list's order, which gives the
    // stable order without a stable sort's temporary buffer.
    canvas_keys_.clear();
    canvas_key_values_.clear();
    int place = 0;
    for (const Ref<Canvas>& ref : Canvas::listed_canvases()) {
        Canvas* c = ref.get();
        if (c && c->alive() && c->is_active_and_enabled() && c->is_root()) {
            // An offset, not an iterator, because appending further keys may reallocate the
            // buffer.
            const int begin = static_cast<int>(canvas_key_values_.size());
            AppendHierarchyKey(c->transform(), canvas_key_values_);
            canvas_keys_.push_back(
                {c, begin, static_cast<int>(canvas_key_values_.size()) - begin, place++});
        }
    }
    const std::vector<int>& values = canvas_key_values_;
    std::sort(canvas_keys_.begin(), canvas_keys_.end(),
              [&values](const CanvasKey& a, const CanvasKey& b) {
                  if (a.canvas->sorting_order != b.canvas->sorting_order) {
                      return a.canvas->sorting_order < b.canvas->sorting_order;
                  }
                  const auto ka = values.begin() + a.key_begin;
                  const auto kb = values.begin() + b.key_begin;
                  // A key that is a prefix of another sorts first. Two comparisons are needed to
                  // tell "greater" from "equal", and only equal keys reach the place test.
                  if (std::lexicographical_compare(ka, ka + a.key_size, kb, kb + b.key_size)) {
                      return true;
                  }
                  if (std::lexicographical_compare(kb, kb + b.key_size, ka, ka + a.key_size)) {
                      return false;
                  }
                  return a.place < b.place;
              });
    sorted_canvases_.clear();
    for (const CanvasKey& k : canvas_keys_) sorted_canvases_.push_back(k.canvas);
    return sorted_canvases_;
}

void UiSystem::UpdateLayout() {
    ++layout_count_;
    draw_list_.clear();
    clips_.clear();
    const Vec2 screen = screen_size();
    for (Canvas* canvas : SortedRootCanvases()) {
        // Runs before the scale factor and rectangle are read, so that the walk starts from values
        // for the current screen size.
        canvas->ApplyScreen(screen);
        WalkState state;
        state.scale_factor = canvas->scale_factor();
        state.area = canvas->rect_transform()->rect();
        Walk(canvas->transform(), state);
    }
}

// Classifies a component once per concrete type and remembers the answer, None included, so later
// frames skip the chain of casts. The first match wins. Walk's static casts rely on these roles,
// so a new role needs a case in both places.
UiSystem::Role UiSystem::RoleOf(Component* component) {
    const std::type_info* type = &typeid(*component);
    auto it = roles_.find(type);
    if (it != roles_.end()) return it->second;
    Role role = Role::None;
    if (dynamic_cast<RectTransform*>(component)) {
        role = Role::Rect;
    } else if (dynamic_cast<Graphic*>(component)) {
        role = Role::Graphic;
    } else if (dynamic_cast<Button*>(component)) {
        role = Role::Button;
    } else if (dynamic_cast<LayoutGroup*>(component)) {
        role = Role::Layout;
    } else if (dynamic_cast<CanvasGroup*>(component)) {
        role = Role::Group;
    } else if (dynamic_cast<RectMask2D*>(component)) {
        role = Role::Mask;
    }
    roles_.emplace(type, role);
    return role;
}

// Visits an object, then its children in sibling order. `state` is passed by value, so a group's
// alpha or a mask's clip reaches the descendants but not the siblings.
void UiSystem::Walk(Transform* node, WalkState state) {
    GameObject* object = node->game_object();
    // Hidden screens cost nothing; RectTransform::OnEnable places them when they are shown.
    if (!object->active_self()) return;

    RectTransform* rt = nullptr;
    LayoutGroup* group = nullptr;
    bool masks = false;
    const std::size_t first_item = draw_list_.size();
    for (const auto& c : object->components()) {
        Component* component = c.get();
        if (!component->alive()) continue;
        switch (RoleOf(component)) {
            case Role::Rect:
                rt = static_cast<RectTransform*>(component);
                break;
            case Role::Graphic: {
                auto* graphic = static_cast<Graphic*>(component);
                if (graphic->enabled()) {
                    // Clip, alpha and hittable are placeholders here: a canvas group may come
                    // later in the component list, so they are filled in after the loop.
                    draw_list_.push_back({graphic, -1, 1, state.scale_factor, true});
                }
                break;
            }
            case Role::Button:
                if (component->enabled()) buttons_here_.push_back(static_cast<Button*>(component));
                break;
            case Role::Layout:
                if (component->enabled()) group = static_cast<LayoutGroup*>(component);
                break;
            case Role::Group: {
                auto* cg = static_cast<CanvasGroup*>(component);
                if (cg->enabled()) {
                    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The two flags can only be
                    // turned off on the way down, never back on by an inner group.
                    state.alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
                    state.hittable = state.hittable && cg->blocks_raycasts;
                    state.interactable = state.interactable && cg->interactable;
                }
                break;
            }
            case Role::Mask:
                masks = component->enabled();
                break;
            case Role::None:
                break;
        }
    }
    // After the whole object: a canvas group on it counts for its own buttons too. A button's
    // refresh may start a tween, never change the tree.
    for (Button* button : buttons_here_) button->RefreshVisualState(false, state.interactable);
    // The buffer is shared by the whole walk and must be empty before the children are visited.
    buttons_here_.clear();
    // A canvas group anywhere on the object counts for all of its graphics.
    for (std::size_t i = first_item; i < draw_list_.size(); ++i) {
        // Still the clip inherited from above: a mask on this object is added further down and so
        // limits its descendants, not its own graphics.
        draw_list_[i].clip = state.clip;
        draw_list_[i].alpha = state.alpha;
        draw_list_[i].hittable = state.hittable;
    }

    UiRect area;
    if (rt) {
        // The order matters: the group needs this object's rectangle, and the rectangle is read
        // again afterwards because a group may resize its own object to fit the content.
        rt->Layout(state.area);
        if (group) group->LayoutNow();
        area = rt->rect();
    } else {
        // Expresses the inherited area in the plain object's space by shifting it: an area from 0
        // to 100 with the object at 30 becomes -30 to 70. Rotation and scale are not taken into
        // account.
        const Vec2 offset(node->local_position());
        area = {state.area.min - offset, state.area.max - offset};
    }
    if (masks && rt) {
        UiRect clip = rt->WorldBounds();
        // Intersecting with the outer clip makes each entry complete in itself, which is why Draw
        // needs only one clip pushed at a time. A rotated mask clips to its upright bounds.
        if (state.clip >= 0) clip = clip.Intersect(clips_[static_cast<std::size_t>(state.clip)]);
        clips_.push_back(clip);
        state.clip = static_cast<int>(clips_.size()) - 1;
    }

    state.area = area;
    // By index: nothing the walk calls adds or removes children, but a stale end must not be
    // read if it ever did.
    const std::vector<Transform*>& children = node->children();
    for (std::size_t i = 0; i < children.size(); ++i) Walk(children[i], state);
}

SDL_Rect UiSystem::ClipToDevice(const UiRect& clip) const {
    const float h = screen_size().y;
    // Rounds outwards so partly covered pixels stay visible: on a height of 1080, y 100.5 to 200.5
    // becomes rows 879 to 980. Clips that do not overlap end up with size zero, not negative.
    const int x0 = static_cast<int>(std::floor(clip.min.x));
    const int x1 = static_cast<int>(std::ceil(clip.max.x));
    const int y0 = static_cast<int>(std::floor(h - clip.max.y));
    const int y1 = static_cast<int>(std::ceil(h - clip.min.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void UiSystem::Render() {
    // Draw has already laid out in a frame it ran in; this covers frames without drawing.
    if (drawn_frame_ != Time::frame_count()) UpdateLayout();
}

void UiSystem::Draw(RenderDevice& device) {
    drawn_frame_ = Time::frame_count();
    RenderDevice* saved = device_;
    // Swapped in before the layout so that screen size and clips follow the device being drawn to.
    device_ = &device;
    UpdateLayout();
    int pushed = -1;
    UiDrawContext context{.device = device, .screen_height = device.height()};
    for (const DrawItem& item : draw_list_) {
        // Changes the device clip only between runs of items with different clips. For clips 0, 0,
        // 1, -1 it pushes 0, replaces it with 1, then pops.
        if (item.clip != pushed) {
            if (pushed >= 0) device.PopClip();
            pushed = item.clip;
            if (pushed >= 0)
                device.PushClip(ClipToDevice(clips_[static_cast<std::size_t>(pushed)]));
        }
        if (item.clip >= 0) {
            const UiRect& clip = clips_[static_cast<std::size_t>(item.clip)];
            // Skips the graphic but leaves `pushed` as it is, so the clip is still popped later.
            if (clip.size().x <= 0 || clip.size().y <= 0) continue;
        }
        context.alpha = item.alpha;
        context.scale_factor = item.scale_factor;
        World::Guard(item.graphic, "Draw", [&] { item.graphic->Draw(context); });
    }
    if (pushed >= 0) device.PopClip();
    // A system that had no device keeps this one, and later queries use its size.
    device_ = saved ? saved : &device;
}

// Returns hits topmost first. The layout it runs also refreshes button states, so the call does
// more than read.
std::vector<Graphic*> UiSystem::RaycastAll(Vec2 screen_point) {
    UpdateLayout();
    const Vec2 world = ScreenToUiWorld(screen_point);
    std::vector<Graphic*> hits;
    for (auto it = draw_list_.rbegin(); it != draw_list_.rend(); ++it) {
        if (!it->hittable || !it->graphic->raycast_target) continue;
        // Parts cut off by a mask cannot be hit, even where the graphic's own rectangle contains
        // the point.
        if (it->clip >= 0 && !clips_[static_cast<std::size_t>(it->clip)].Contains(world)) continue;
        if (it->graphic->Raycast(world)) hits.push_back(it->graphic);
    }
    return hits;
}

Graphic* UiSystem::FindGraphicAt(Vec2 screen_point) {
    const std::vector<Graphic*> hits = RaycastAll(screen_point);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* UiSystem::FindUiElementAt(Vec2 screen_point) {
    Graphic* g = FindGraphicAt(screen_point);
    // The object that owns the graphic itself, which may be a label inside a button and not the
    // button.
    return g ? g->game_object() : nullptr;
}

std::optional<Vec2> UiSystem::ScreenCenterOf(GameObject* object) {
    if (!object) return std::nullopt;
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    // Lays out first so the answer matches the current tree; an inactive object is skipped by that
    // layout and reports its last placed rectangle.
    UpdateLayout();
    return UiWorldToScreen(rt->WorldCenter());
}

std::optional<RectF> UiSystem::ScreenRectOf(GameObject* object) {
    if (!object) return std::nullopt;
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    UpdateLayout();
    const UiRect b = rt->WorldBounds();
    const float h = screen_size().y;
    // The top edge in y up becomes the origin in y down: bounds from 100 to 300 on a height of
    // 1080 give y 780 and height 200.
    return RectF{b.min.x, h - b.max.y, b.size().x, b.size().y};
}

}  // namespace engine
