/*
 * Turns Box2D contacts and separately reported overlaps into enter, stay and exit calls on
 * components. OnBegin, OnEnd, BeginOverlap and EndOverlap only update one record per pair of
 * colliders; Dispatch later compares each record with what was last reported, queues events and
 * delivers them to both sides. Handlers may disable or remove colliders meanwhile, so
 * OnColliderDisabled and Forget edit the records and the part of the queue behind cursor_. Outside
 * a dispatch, OnColliderDisabled delivers its exits at once.
 */
#include "engine/physics/contact_buffer.h"

#include <set>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

ContactBuffer::ContactBuffer(PhysicsWorld& world) : world_(world) {
    // Room for the full limit is taken up front, so storing a spare node in Dispatch never
    // reallocates.
    spare_records_.reserve(kMaxSpareRecords);
}
ContactBuffer::~ContactBuffer() = default;

// Stores the contact in the key's order, which may be the reverse of Box2D's fixture order.
// Box2D's normal runs from A to B, so after the flip it runs from key.a to key.b, and the relative
// velocity is b's minus a's. DeliverSide relies on both directions.
void ContactBuffer::Capture(b2Contact* contact, const Key& key, Info& info) const {
    info = Info{};
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const bool flipped = PhysicsWorld::ColliderIdOf(fa) != key.a;
    b2Body* body_a = flipped ? fb->GetBody() : fa->GetBody();
    b2Body* body_b = flipped ? fa->GetBody() : fb->GetBody();
    // Fallback for contacts without points: the velocity is then measured at b's centre of mass.
    b2Vec2 at = body_b->GetWorldCenter();
    // Sensor contacts carry no manifold (their points are garbage).
    if (!fa->IsSensor() && !fb->IsSensor() && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        info.point_count = contact->GetManifold()->pointCount;
        for (int i = 0; i < info.point_count; ++i) {
            info.points[i] = FromB2(manifold.points[i]);
            info.separations[i] = manifold.separations[i];
        }
        info.normal = FromB2(flipped ? -manifold.normal : manifold.normal);
        at = manifold.points[0];
    }
    info.relative_velocity = FromB2(body_b->GetLinearVelocityFromWorldPoint(at) -
                                    body_a->GetLinearVelocityFromWorldPoint(at));
}

// Finds the pair's record or adds a fresh one. The lower_bound result serves as the insertion
// hint, and a spare map node is given a new key and a cleared record before reuse, which avoids an
// allocation.
ContactBuffer::Record& ContactBuffer::RecordFor(const Key& key) {
    auto it = records_.lower_bound(key);
    if (it != records_.end() && it->first == key) return it->second;
    if (spare_records_.empty()) return records_.emplace_hint(it, key, Record{})->second;
    auto node = std::move(spare_records_.back());
    spare_records_.pop_back();
    node.key() = key;
    node.mapped() = Record{};
    return records_.insert(it, std::move(node))->second;
}

// A collider can have several fixtures, so one pair can have several contacts at once. They are
// counted in `touching`, and only the first one sets the trigger flag and captures the details.
void ContactBuffer::OnBegin(b2Contact* contact) {
    const ObjectId ia = PhysicsWorld::ColliderIdOf(contact->GetFixtureA());
    const ObjectId ib = PhysicsWorld::ColliderIdOf(contact->GetFixtureB());
    if (ia == 0 || ib == 0 || ia == ib) return;
    const Key key = Key::Of(ia, ib);
    Record& record = RecordFor(key);
    ++record.touching;
    if (record.touching == 1) {
        record.began = true;
        record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        Capture(contact, key, record.info);
        record.live = contact;
    } else if (!record.live) {
        // The contact followed so far has ended while others still touched; the new one takes its
        // place.
        record.live = contact;
    }
}

// Leaves the record in place even at zero, because Dispatch needs it to send the exit. The record
// may already be gone if OnColliderDisabled or Forget erased it.
void ContactBuffer::OnEnd(b2Contact* contact) {
    const ObjectId ia = PhysicsWorld::ColliderIdOf(contact->GetFixtureA());
    const ObjectId ib = PhysicsWorld::ColliderIdOf(contact->GetFixtureB());
    auto it = records_.find(Key::Of(ia, ib));
    if (it == records_.end()) return;
    Record& record = it->second;
    if (record.touching > 0) --record.touching;
    // Box2D may destroy the contact after this, and Dispatch would otherwise read it for a stay.
    if (record.live == contact) record.live = nullptr;
}

// Counts an overlap that has no b2Contact behind it. It is always a trigger, with no points and no
// live contact to refresh from.
void ContactBuffer::BeginOverlap(Key key) {
    Record& record = RecordFor(key);
    ++record.touching;
    if (record.touching == 1) {
        record.began = true;
        record.trigger = true;
        record.info = Info{};
    }
}

void ContactBuffer::EndOverlap(Key key) {
    auto it = records_.find(key);
    if (it != records_.end() && it->second.touching > 0) --it->second.touching;
}

// Works in two passes: first all records become events, then the events are delivered. No handler
// runs while records_ is being walked, so handlers are free to change it. A call from inside a
// handler returns at once.
void ContactBuffer::Dispatch() {
    if (dispatching_) return;
    events_.clear();
    auto add = [this](const Key& key, Phase phase, bool trigger, const Info& info) {
        Event event;
        event.key = key;
        event.phase = phase;
        event.trigger = trigger;
        event.info = info;
        event.a = world_.FindCollider(key.a);
        event.b = world_.FindCollider(key.b);
        // An event is dropped when either collider can no longer be found; the record still moves
        // on as if it had been sent.
        if (event.a && event.b) events_.push_back(event);
    };
    for (auto it = records_.begin(); it != records_.end();) {
        Record& r = it->second;
        const Key& key = it->first;
        if (r.touching > 0) {
            if (!r.reported) {
                add(key, Phase::Enter, r.trigger, r.info);
                r.reported = true;
                r.reported_trigger = r.trigger;
            } else if (r.trigger != r.reported_trigger) {
                // The collider turned into a trigger (or back): a different kind of contact.
                add(key, Phase::Exit, r.reported_trigger, Info{});
                add(key, Phase::Enter, r.trigger, r.info);
                r.reported_trigger = r.trigger;
            } else {
                // Only solid contacts are refreshed, since triggers are given no points.
                if (r.live && !r.trigger) Capture(r.live, key, r.info);
                add(key, Phase::Stay, r.trigger, r.info);
            }
            r.began = false;
            ++it;
        } else {
            if (r.reported) {
                add(key, Phase::Exit, r.reported_trigger, Info{});
            } else if (r.began) {
                // The touch began and ended between two dispatches. Both calls are sent so that a
                // short hit is not lost.
                add(key, Phase::Enter, r.trigger, r.info);
                add(key, Phase::Exit, r.trigger, Info{});
            }
            // The node is kept for the next contact that begins: bodies settling on the
            // ground touch and part every frame, and a steady frame allocates nothing.
            auto next = std::next(it);
            // `next` is taken beforehand because both extract and erase invalidate `it`.
            if (spare_records_.size() < kMaxSpareRecords) {
                spare_records_.push_back(records_.extract(it));
            } else {
                records_.erase(it);
            }
            it = next;
        }
    }
    dispatching_ = true;
    // Goes by index and reads the size again each time, because OnColliderDisabled can insert
    // events during a delivery and move the vector's storage.
    for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
        // A copy: handlers may add exits right behind the current event.
        Event event = events_[cursor_];
        if (!event.cancelled) Deliver(event);
    }
    dispatching_ = false;
    events_.clear();
}

// Delivers to a's side, then b's. A handler running outside Dispatch can disable another collider
// and so start a delivery within this one; each depth has its own Scratch, so the outer receiver
// list and Collision2D are not overwritten.
void ContactBuffer::Deliver(Event& event) {
    if (depth_ >= scratch_.size()) scratch_.push_back(std::make_unique<Scratch>());
    ++depth_;
    DeliverSide(event, event.a, event.b, true);
    DeliverSide(event, event.b, event.a, false);
    --depth_;
}

// Calls the components on the collider's own object, then those on its body's object if that is a
// different one.
void ContactBuffer::DeliverSide(const Event& event, Collider2D* ours, Collider2D* other,
                                bool ours_is_a) {
    if (!ours->alive() || !other->alive()) return;
    GameObject* object = ours->game_object();
    if (!object->active_in_hierarchy()) return;
    Scratch& scratch = *scratch_[depth_ - 1];
    auto& receivers = scratch.receivers;
    receivers.clear();
    // The list is copied before any call, since handlers may add or remove components.
    for (const auto& c : object->components()) receivers.push_back(c.get());
    Rigidbody2D* our_body = ours->attached_rigidbody();
    if (our_body && our_body->game_object() != object) {
        for (const auto& c : our_body->game_object()->components()) receivers.push_back(c.get());
    }
    Collision2D& collision = scratch.collision;
    // The Collision2D is reused from earlier events, so each field is written again. Trigger
    // handlers get only the other collider and skip this.
    if (!event.trigger) {
        collision.collider = other;
        collision.other_collider = ours;
        collision.rigidbody = other->attached_rigidbody();
        collision.other_rigidbody = our_body;
        collision.transform =
            collision.rigidbody ? collision.rigidbody->transform() : other->transform();
        collision.game_object = collision.transform->game_object();
        collision.contacts.clear();
        // The normal points from the other collider into ours; the relative velocity is the
        // other's minus ours.
        const float sign = ours_is_a ? -1.0f : 1.0f;
        for (int i = 0; i < event.info.point_count; ++i) {
            collision.contacts.push_back(
                {event.info.points[i], event.info.normal * sign, event.info.separations[i]});
        }
        collision.relative_velocity = event.info.relative_velocity * -sign;
    }
    const std::size_t count = receivers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = receivers[i];
        // Checked again before each call, because an earlier handler may have destroyed or
        // deactivated a receiver or the other collider.
        if (!c->alive() || !c->game_object()->active_in_hierarchy()) continue;
        if (!other->alive()) return;
        switch (event.phase) {
            case Phase::Enter:
                if (event.trigger) {
                    World::Guard(c, "OnTriggerEnter2D", [c, other] { c->OnTriggerEnter2D(other); });
                } else {
                    World::Guard(c, "OnCollisionEnter2D",
                                 [c, &collision] { c->OnCollisionEnter2D(collision); });
                }
                break;
            case Phase::Stay:
                if (event.trigger) {
                    World::Guard(c, "OnTriggerStay2D", [c, other] { c->OnTriggerStay2D(other); });
                } else {
                    World::Guard(c, "OnCollisionStay2D",
                                 [c, &collision] { c->OnCollisionStay2D(collision); });
                }
                break;
            case Phase::Exit:
                if (event.trigger) {
                    World::Guard(c, "OnTriggerExit2D", [c, other] { c->OnTriggerExit2D(other); });
                } else {
                    World::Guard(c, "OnCollisionExit2D",
                                 [c, &collision] { c->OnCollisionExit2D(collision); });
                }
                break;
        }
    }
}

// Ends all of the collider's contacts with exit events. The records are erased here, so a later
// OnEnd for the same pair finds nothing and no second exit follows.
void ContactBuffer::OnColliderDisabled(Collider2D* collider) {
    const ObjectId id = collider->id();
    std::set<Key> no_exit;
    if (dispatching_) {
        // What was still to come for this collider is taken back; an enter not yet delivered
        // then needs no exit either. The event being delivered now goes on to its receivers.
        for (std::size_t i = cursor_ + 1; i < events_.size(); ++i) {
            Event& e = events_[i];
            if (e.cancelled || !e.key.Has(id)) continue;
            // Dispatch marks a record as reported when it queues the enter, before anyone hears
            // it; no_exit remembers these pairs. For a queued exit and enter (a change of
            // trigger), the exit is still delivered, the enter is cancelled and no further exit is
            // made.
            if (e.phase == Phase::Enter) {
                e.cancelled = true;
                no_exit.insert(e.key);
            } else if (e.phase == Phase::Stay || no_exit.count(e.key)) {
                e.cancelled = true;
            }
        }
    }
    std::vector<Event> exits;
    for (auto it = records_.begin(); it != records_.end();) {
        if (!it->first.Has(id)) {
            ++it;
            continue;
        }
        if (it->second.reported && !no_exit.count(it->first)) {
            Event e;
            e.key = it->first;
            e.phase = Phase::Exit;
            e.trigger = it->second.reported_trigger;
            // Uses the pointer passed in for the disabled collider, so only the other side depends
            // on a lookup.
            e.a = it->first.a == id ? collider : world_.FindCollider(it->first.a);
            e.b = it->first.b == id ? collider : world_.FindCollider(it->first.b);
            if (e.a && e.b) exits.push_back(e);
        }
        it = records_.erase(it);
    }
    if (dispatching_) {
        // Right after the event being delivered, so that every receiver hears its enter first.
        events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(cursor_ + 1), exits.begin(),
                       exits.end());
    } else {
        // No queue is running, so the handlers have been called by the time this method returns.
        for (Event& e : exits) Deliver(e);
    }
}

// Drops the pairs silently: unlike OnColliderDisabled it makes no exits, and it also cancels exits
// still waiting in the queue.
void ContactBuffer::Forget(ObjectId id) {
    for (auto it = records_.begin(); it != records_.end();) {
        it = it->first.Has(id) ? records_.erase(it) : std::next(it);
    }
    if (dispatching_) {
        for (std::size_t i = cursor_ + 1; i < events_.size(); ++i) {
            if (events_[i].key.Has(id)) events_[i].cancelled = true;
        }
    }
}

// Reads the current count, not what was last reported, so it can be true before the enter call is
// delivered. A pair without a record is not touching.
bool ContactBuffer::IsTouching(ObjectId a, ObjectId b) const {
    auto it = records_.find(Key::Of(a, b));
    return it != records_.end() && it->second.touching > 0;
}

}  // namespace engine
