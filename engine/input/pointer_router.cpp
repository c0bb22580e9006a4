/*
 * Turns single pointer events into enter, exit, press, click, drag and scroll calls on game
 * objects. Handle picks the method for the event; Down finds and stores the objects that take the
 * press and a possible drag, Move updates hover and starts or continues the drag, and Up reads
 * that stored state, clears it and sends the closing calls. Targets are held in Refs and checked
 * again before each call, because handlers may disable or destroy objects. The world is tried only
 * when a press hits no UI.
 */
#include "engine/input/pointer_router.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

const char* EventName(unsigned kind) {
    switch (kind) {
        case kPointerEnter:
            return "OnPointerEnter";
        case kPointerExit:
            return "OnPointerExit";
        case kPointerDown:
            return "OnPointerDown";
        case kPointerUp:
            return "OnPointerUp";
        case kPointerClick:
            return "OnPointerClick";
        case kBeginDrag:
            return "OnBeginDrag";
        case kDrag:
            return "OnDrag";
        case kEndDrag:
            return "OnEndDrag";
        case kScroll:
            return "OnScroll";
        default:
            return "pointer event";
    }
}

// PointerEvents is a bit mask of the kinds a component wants, so a component that implements the
// interface but leaves this bit out is passed over.
PointerHandler* ActiveHandler(Component* c, unsigned kind) {
    if (!c->alive() || !c->is_active_and_enabled()) return nullptr;
    auto* h = dynamic_cast<PointerHandler*>(c);
    return h && (h->PointerEvents() & kind) ? h : nullptr;
}

// Calls the handlers of `kind` on every component of `object` (not its parents).
void Send(GameObject* object, unsigned kind, const PointerEvent& e) {
    if (!object || !object->alive()) return;
    // Handlers may add or remove components; call the ones there now, while they stay alive.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) {
        if (ActiveHandler(c.get(), kind)) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        // Checked a second time because a handler called earlier in this loop may have disabled
        // this component.
        PointerHandler* h = ActiveHandler(c, kind);
        if (!h) continue;
        World::Guard(c, EventName(kind), [&] {
            switch (kind) {
                case kPointerEnter:
                    h->OnPointerEnter(e);
                    break;
                case kPointerExit:
                    h->OnPointerExit(e);
                    break;
                case kPointerDown:
                    h->OnPointerDown(e);
                    break;
                case kPointerUp:
                    h->OnPointerUp(e);
                    break;
                case kPointerClick:
                    h->OnPointerClick(e);
                    break;
                case kBeginDrag:
                    h->OnBeginDrag(e);
                    break;
                case kDrag:
                    h->OnDrag(e);
                    break;
                case kEndDrag:
                    h->OnEndDrag(e);
                    break;
                case kScroll:
                    h->OnScroll(e);
                    break;
                default:
                    break;
            }
        });
    }
}

// Unlike Send, this needs no PointerHandler and collects components whether active or not.
// Activity is tested just before each call, so a component enabled by an earlier callback is still
// called, while one added during the loop is not.
template <class Fn>
void ForEachActiveComponent(GameObject* object, const char* what, Fn&& fn) {
    if (!object || !object->alive()) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->is_active_and_enabled()) continue;
        World::Guard(c, what, [&] { fn(c); });
    }
}

// The UI's height comes first, with the camera's as the fallback when there is no UiSystem.
float ScreenHeight() {
    if (UiSystem* ui = UiSystem::current()) return ui->screen_size().y;
    return Camera::screen_size().y;
}

}  // namespace

GameObject* FindPointerHandlerObject(GameObject* from, unsigned kind) {
    for (GameObject* g = from; g; g = g->parent_object()) {
        for (const auto& c : g->components()) {
            if (ActiveHandler(c.get(), kind)) return g;
        }
    }
    return nullptr;
}

// Setting an empty picker later is allowed: Down then treats every press outside the UI as hitting
// nothing.
PointerRouter::PointerRouter() : world_picker_(PickWorldCollider) {}

std::vector<GameObject*> PointerRouter::hovered() const {
    std::vector<GameObject*> out;
    for (const auto& h : hovered_) {
        if (h) out.push_back(h.get());
    }
    return out;
}

// The two stored positions stay as they are; the next Down overwrites both before it builds its
// event.
void PointerRouter::Clear() {
    hovered_.clear();
    press_object_.reset();
    drag_object_.reset();
    world_object_.reset();
    pressed_ = false;
    eligible_for_click_ = false;
    dragging_ = false;
}

// Fills in the event with y turned to point up: at screen height 600, y 100 becomes 500, and a
// move from y 100 to 130 gives a world_delta y of -30. The delta is taken from last_position_, so
// this must run before that is advanced.
PointerEvent PointerRouter::MakeEvent(const InputEvent& event, GameObject* current) const {
    const float h = ScreenHeight();
    auto world = [h](Vec2 p) { return Vec2(p.x, h - p.y); };
    PointerEvent e;
    e.position = event.position;
    e.world_position = world(event.position);
    e.press_position = press_position_;
    e.press_world_position = world(press_position_);
    e.world_delta = world(event.position) - world(last_position_);
    e.scroll_delta = event.scroll;
    e.current = current;
    e.dragging = dragging_;
    return e;
}

// Without a UiSystem nothing is ever hit, so presses go to the world and scrolls are dropped.
GameObject* PointerRouter::HitAt(Vec2 screen_point) const {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->FindUiElementAt(screen_point) : nullptr;
}

void PointerRouter::Handle(const InputEvent& event) {
    // Events for the right and middle buttons (1 and 2) stop here and do not advance
    // last_position_.
    if (event.button != 0) return;
    switch (event.type) {
        case InputEvent::Type::PointerDown:
            Down(event);
            break;
        case InputEvent::Type::PointerMove:
            Move(event);
            break;
        case InputEvent::Type::PointerUp:
            Up(event);
            break;
        case InputEvent::Type::Scroll:
            Scroll(event);
            break;
        case InputEvent::Type::Key:
            break;
    }
    // Advanced only after the event is handled, since MakeEvent measures the delta from the
    // previous position.
    last_position_ = event.position;
}

// Hover covers the target and all its parents, and only the difference from the old chain is
// reported. Moving from button A to button B in one panel sends exit to A and enter to B, and
// nothing to the panel. A null target sends exit to everything hovered.
void PointerRouter::UpdateHover(GameObject* target, const PointerEvent& e) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = target; g; g = g->parent_object()) chain.emplace_back(g);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& item) {
        return std::any_of(list.begin(), list.end(),
                           [&item](const Ref<GameObject>& x) { return x == item; });
    };
    const std::vector<Ref<GameObject>> old = hovered_;
    // Stored before any handler runs, so hovered() called from a handler already gives the new
    // chain; the loops below work on local copies.
    hovered_ = chain;
    for (const Ref<GameObject>& g : old) {
        if (g && !contains(chain, g)) Send(g.get(), kPointerExit, e);
    }
    for (const Ref<GameObject>& g : chain) {
        if (g && !contains(old, g)) Send(g.get(), kPointerEnter, e);
    }
}

void PointerRouter::Down(const InputEvent& event) {
    if (pressed_) {
        // A second press without a release (lost event): end the first one properly.
        InputEvent up = event;
        up.type = InputEvent::Type::PointerUp;
        // Up first moves to the new point, so a drag in progress gets its last OnDrag there before
        // it ends.
        Up(up);
    }
    press_position_ = event.position;
    last_position_ = event.position;
    GameObject* hit = HitAt(event.position);
    PointerEvent e = MakeEvent(event, hit);
    pressed_ = true;
    eligible_for_click_ = true;
    dragging_ = false;
    // Targets are found before any handler runs: a handler may hide or destroy the hit.
    Ref<GameObject> down = hit ? FindPointerHandlerObject(hit, kPointerDown) : nullptr;
    // An object that handles clicks but not presses still becomes the press object, or Up would
    // have nothing to compare the click with.
    press_object_ =
        down ? down : Ref<GameObject>(hit ? FindPointerHandlerObject(hit, kPointerClick) : nullptr);
    drag_object_ = hit ? FindPointerHandlerObject(hit, kBeginDrag) : nullptr;
    UpdateHover(hit, e);
    if (hit) {
        // Does nothing when no object handles the press, yet the return below still keeps the
        // press from the world.
        Send(down.get(), kPointerDown, e);
        return;
    }
    GameObject* world = world_picker_ ? world_picker_(event.position) : nullptr;
    world_object_ = world;
    ForEachActiveComponent(world, "OnMouseDown", [](Component* c) { c->OnMouseDown(); });
}

void PointerRouter::Move(const InputEvent& event) {
    // A finger that is not down has no position to hover at.
    if (!pressed_ && event.kind == PointerKind::Touch) return;
    GameObject* hit = HitAt(event.position);
    PointerEvent e = MakeEvent(event, hit);
    UpdateHover(hit, e);
    if (!pressed_) return;
    // Measured from the press, not from the last move, so slow movement adds up. A press at (100,
    // 100) moved to (106, 108) has travelled exactly 10 and starts the drag.
    if (drag_object_ && !dragging_ &&
        glm::distance(event.position, press_position_) >= kDragThreshold) {
        dragging_ = true;
        // The event was built before dragging_ changed, so its copy of the flag is set by hand.
        e.dragging = true;
        Send(drag_object_.get(), kBeginDrag, e);
        // When one object takes both press and drag it keeps the press, and can still be clicked
        // at the release. Otherwise the press ends here, and clearing it stops Up from sending a
        // second OnPointerUp.
        if (press_object_ && !(press_object_ == drag_object_)) {
            // The scroll view takes the gesture over from the button it started on.
            Send(press_object_.get(), kPointerUp, e);
            press_object_.reset();
            eligible_for_click_ = false;
        }
    }
    // The move that starts a drag also delivers the first OnDrag, right after OnBeginDrag.
    if (dragging_) Send(drag_object_.get(), kDrag, e);
}

void PointerRouter::Up(const InputEvent& event) {
    if (!pressed_) return;
    // A release away from the last known point counts as a move first. A press and a release 50
    // pixels apart with no move between them thus still give begin drag, drag and end drag.
    if (event.position != last_position_) {
        InputEvent move = event;
        move.type = InputEvent::Type::PointerMove;
        Move(move);
        // The move has already reported this distance; the release event gets a zero delta.
        last_position_ = event.position;
    }
    GameObject* hit = HitAt(event.position);
    PointerEvent e = MakeEvent(event, hit);
    // The press is copied out and cleared before the handlers below run, so a handler that calls
    // back into the router finds no press in progress. The event was built earlier, so its
    // dragging flag still tells whether this release ends a drag.
    const Ref<GameObject> pressed = press_object_;
    const Ref<GameObject> dragged = dragging_ ? drag_object_ : Ref<GameObject>();
    const Ref<GameObject> world = world_object_;
    const bool click = eligible_for_click_;
    pressed_ = false;
    press_object_.reset();
    drag_object_.reset();
    world_object_.reset();
    dragging_ = false;
    eligible_for_click_ = false;

    if (pressed) {
        // Looked up before OnPointerUp is sent, because that handler may hide or destroy what was
        // hit.
        const Ref<GameObject> click_target =
            hit ? FindPointerHandlerObject(hit, kPointerClick) : nullptr;
        Send(pressed.get(), kPointerUp, e);
        // The release must lead to the same object as the press. If a child takes the press and
        // only its parent takes clicks, the two differ and no click is sent.
        if (click && click_target && pressed == click_target)
            Send(click_target.get(), kPointerClick, e);
    }
    if (dragged) Send(dragged.get(), kEndDrag, e);
    // A lifted finger is over nothing, so everything hovered gets its exit; a mouse stays where it
    // is.
    if (event.kind == PointerKind::Touch) UpdateHover(nullptr, e);
    ForEachActiveComponent(world.get(), "OnMouseUp", [](Component* c) { c->OnMouseUp(); });
}

// A scroll outside the UI is dropped rather than passed to the world, and scrolling does not
// update hover.
void PointerRouter::Scroll(const InputEvent& event) {
    GameObject* hit = HitAt(event.position);
    if (!hit) return;
    PointerEvent e = MakeEvent(event, hit);
    if (GameObject* target = FindPointerHandlerObject(hit, kScroll)) Send(target, kScroll, e);
}

GameObject* PickWorldCollider(Vec2 screen_point) {
    Camera* camera = Camera::main();
    World* world = World::current();
    if (!camera || !world) return nullptr;
    const Vec2 point(camera->ScreenToWorldPoint(Vec3(screen_point, 0)));
    // The collider drawn in front wins, as the player sees it: the smallest z, then the latest
    // in hierarchy order.
    Collider2D* best = nullptr;
    // Read only once best is set, so the starting value does not matter.
    float best_z = 0;
    for (Collider2D* collider : world->FindObjectsOfType<Collider2D>()) {
        if (!collider->enabled() || !collider->OverlapPoint(point)) continue;
        if (Canvas::RootOf(collider->game_object())) continue;
        const float z = collider->transform()->position().z;
        // With <= a tie goes to the later collider: of z 0, -1 and -1 in that order, the third
        // wins.
        if (!best || z <= best_z) {
            best = collider;
            best_z = z;
        }
    }
    return best ? best->game_object() : nullptr;
}

}  // namespace engine
