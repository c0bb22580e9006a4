#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collision_2d.h"

class b2Contact;

namespace engine {

class Collider2D;
class Component;
class PhysicsWorld;

/// Contacts between collider pairs, buffered while Box2D steps and delivered after it.
///
/// Box2D reports begin and end per fixture piece (a box on a chain touches edge after edge, a
/// capsule is three pieces), possibly several times per step when sub-stepping. They are counted
/// per collider pair; after the step each pair gives, in pair order (smaller collider id first):
/// Enter when it started touching, Stay while it touches, Exit when it stopped, Enter and Exit
/// when it touched only within the step. A pair that stops and starts again within the step
/// (its fixtures were rebuilt, its body changed type) simply stays.
///
/// Each event goes to every component on the collider's object and, when different, on the
/// object of its body; first the smaller id's side, then the other. Handlers may destroy or
/// disable anything: disabling or destroying a collider ends its contacts with exit calls on
/// both sides (at once; during the dispatch, right after the event being delivered) and takes
/// back what was still to come for it. No call reaches a destroyed component or an inactive
/// object, and none names a destroyed collider.
class ContactBuffer {
public:
    /// A collider pair, smaller id first.
    struct Key {
        ObjectId a = 0;
        ObjectId b = 0;
        static Key Of(ObjectId x, ObjectId y) { return x < y ? Key{x, y} : Key{y, x}; }
        bool Has(ObjectId id) const { return a == id || b == id; }
        friend bool operator<(const Key& l, const Key& r) {
            return l.a != r.a ? l.a < r.a : l.b < r.b;
        }
        friend bool operator==(const Key& l, const Key& r) { return l.a == r.a && l.b == r.b; }
    };

    explicit ContactBuffer(PhysicsWorld& world);
    ~ContactBuffer();

    /// Box2D callbacks (during the step, or at once when fixtures and bodies change).
    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    /// A trigger overlap found without a Box2D contact (both bodies non-dynamic).
    void BeginOverlap(Key key);
    void EndOverlap(Key key);

    /// Turns the counts into events and delivers them. Called once after each step.
    void Dispatch();
    /// The collider's fixtures are gone for good: exit calls now for what it touched.
    void OnColliderDisabled(Collider2D* collider);
    /// Forgets a collider's pairs without any call (teardown).
    void Forget(ObjectId collider);

    bool IsTouching(ObjectId a, ObjectId b) const;
    std::size_t pair_count() const { return records_.size(); }

private:
    struct Info {
        int point_count = 0;
        Vec2 points[2];
        float separations[2] = {0, 0};
        // From the pair's first collider (key.a) to its second.
        Vec2 normal{0};
        // Velocity of key.b's side minus key.a's at the first point.
        Vec2 relative_velocity{0};
    };
    struct Record {
        int touching = 0;
        bool began = false;
        bool reported = false;
        bool trigger = false;
        bool reported_trigger = false;
        b2Contact* live = nullptr;
        Info info;
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Key key;
        Phase phase = Phase::Stay;
        bool trigger = false;
        bool cancelled = false;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Info info;
    };
    struct Scratch {
        std::vector<Component*> receivers;
        Collision2D collision;
    };

    void Capture(b2Contact* contact, const Key& key, Info& info) const;
    void Deliver(Event& event);
    void DeliverSide(const Event& event, Collider2D* ours, Collider2D* other, bool ours_is_a);

    PhysicsWorld& world_;
    Record& RecordFor(const Key& key);

    static constexpr std::size_t kMaxSpareRecords = 512;
    std::map<Key, Record> records_;
    std::vector<std::map<Key, Record>::node_type> spare_records_;
    std::vector<Event> events_;
    std::size_t cursor_ = 0;
    bool dispatching_ = false;
    std::size_t depth_ = 0;
    std::vector<std::unique_ptr<Scratch>> scratch_;
};

}  // namespace engine
