/*
 * Keeps a scene collider and its Box2D fixtures in step. A subclass describes its shape in
 * MakeGeometry; Attach bakes that, scale included, into fixtures on the nearest Rigidbody2D at or
 * above the object, or on the world's ground body if there is none. OnEnable registers with the
 * PhysicsWorld before attaching, and OnDisable undoes both. Shape edits and transform changes
 * noticed by SyncShape throw the fixtures away and make them again. The queries at the end read
 * the fixtures, so a detached collider overlaps nothing and has bounds of zero size.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_limits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/asset_errors.h"
#include "engine/core/assets.h"
#include "engine/core/field_visitor.h"
#include "engine/core/json_field_writer.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

// The subclass part is already gone here, so contacts are dropped by id, not through
// OnColliderDisabled as in OnDisable. After OnDisable or ForgetWorld there is nothing left to do.
Collider2D::~Collider2D() {
    if (!world_ || !registered_) return;
    Detach();
    world_->contacts().Forget(id());
    world_->ForgetCollider(id());
    world_->RemoveCollider(this);
}

void Collider2D::Fields(FieldVisitor& v) {
    v("is_trigger", is_trigger_);
    v("offset", offset_);
    v("density", density_);
    v("shared_material", shared_material_);
}

// Runs the same MakeGeometry and Build as Attach and discards the shapes, so a load reports what
// attaching would. The frame holds only the scale, without position or rotation.
void Collider2D::Validate(AssetErrors& errors) const {
    ColliderGeometry geometry;
    MakeGeometry(geometry);
    // Checked at the object's scale: a shape that is fine at scale 1 may collapse under it.
    const Vec3 scale = game_object() ? transform()->lossy_scale() : Vec3(1);
    ColliderGeometry::Frame frame;
    frame.x_axis = Vec2(scale.x, 0);
    frame.y_axis = Vec2(0, scale.y);
    std::vector<std::unique_ptr<b2Shape>> shapes;
    if (auto error = geometry.Build(frame, shapes)) {
        errors.AddField(error->field, error->message);
        // The load already told the designer; the same problem is not logged again at run time.
        reported_error_ = error->field + ": " + error->message;
    }
    // Attach does not refuse a density outside this range; it clamps it.
    if (!PhysicsLimits::InRange(density_, 0, PhysicsLimits::kMaxScale)) {
        errors.AddField("density", "must be from 0 to 1e6");
    }
}

// Without a physics world the collider stays unregistered, and its setters merely store values.
void Collider2D::OnEnable() {
    world_ = PhysicsWorld::current();
    if (!world_) return;
    registered_ = true;
    world_->AddCollider(this);
    Attach();
}

void Collider2D::OnDisable() {
    if (!world_ || !registered_) return;
    Detach();
    world_->ForgetCollider(id());
    // Exit calls now, while this collider and its object are still whole.
    world_->contacts().OnColliderDisabled(this);
    world_->RemoveCollider(this);
    registered_ = false;
}

// Starts at the collider's own object. A body with releasing_ set is passed over, and the search
// goes on to the next one above.
Rigidbody2D* Collider2D::FindOwner() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        Rigidbody2D* body = t->game_object()->GetComponent<Rigidbody2D>();
        if (body && !body->releasing_) return body;
    }
    return nullptr;
}

// Gives the collider's axes and origin as the host sees them. Columns 0 and 1 of the matrix are
// the local x and y axes with rotation and scale, and column 3 is the position. For a body at (5,
// 0) turned by 90 degrees, a collider at (5, 2) is first (0, 2) from the pivot, then (2, 0) after
// turning back.
ColliderGeometry::Frame Collider2D::FrameOnHost(const Rigidbody2D* owner) const {
    const Mat4& m = transform()->local_to_world();
    ColliderGeometry::Frame frame;
    frame.x_axis = Vec2(m[0][0], m[0][1]);
    frame.y_axis = Vec2(m[1][0], m[1][1]);
    frame.origin = Vec2(m[3][0], m[3][1]);
    if (!owner) return frame;
    // Into the body's frame: the body object's pivot and angle, without its scale.
    const Transform* body = owner->transform();
    const Vec3 p = body->position();
    const float angle = PlanarAngle(body->rotation());
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    auto rotate = [c, s](Vec2 v) { return Vec2(c * v.x - s * v.y, s * v.x + c * v.y); };
    frame.x_axis = rotate(frame.x_axis);
    frame.y_axis = rotate(frame.y_axis);
    frame.origin = rotate(frame.origin - Vec2(p.x, p.y));
    return frame;
}

void Collider2D::RecordVersions() {
    synced_self_version_ = transform()->world_version();
    synced_owner_version_ = rigidbody_ ? rigidbody_->transform()->world_version() : 0;
    baked_scale_ = transform()->lossy_scale();
}

std::string Collider2D::ObjectPath() const {
    return JsonFieldWriter::NamePath(game_object());
}

// Does nothing if fixtures exist already, so they are never doubled, or while the world is locked,
// when Box2D cannot create any.
void Collider2D::Attach() {
    if (!world_ || !registered_ || world_->locked() || !fixtures_.empty()) return;
    Rigidbody2D* owner = FindOwner();
    b2Body* host = owner ? owner->EnsureBody() : world_->ground();
    rigidbody_ = host && owner ? owner : nullptr;
    // Recorded before the early returns below, so a shape that fails to build is tried again by
    // SyncShape only after its transform changes, not at every call.
    RecordVersions();
    if (!host) return;
    ColliderGeometry geometry;
    MakeGeometry(geometry);
    bool unset = false;
    for (const auto& p : geometry.polygons) unset = unset || p.points.empty();
    for (const auto& c : geometry.chains) unset = unset || c.points.empty();
    // No points yet (made from code, to be filled in): no shape and nothing to complain about.
    if (unset && !geometry.error) {
        // Without fixtures the collider is not attached; a body left here would make
        // attached_rigidbody and SyncShape believe it is.
        rigidbody_ = nullptr;
        return;
    }
    std::vector<std::unique_ptr<b2Shape>> shapes;
    if (auto error = geometry.Build(FrameOnHost(owner), shapes)) {
        const std::string message = error->field + ": " + error->message;
        // Repeated rebuilds of the same bad shape log one message. A successful build clears it,
        // so the problem is logged again if it returns.
        if (reported_error_ != message) {
            Log::Error("{}: {}.{}", ObjectPath(), TypeName(), message);
            reported_error_ = message;
        }
        rigidbody_ = nullptr;
        return;
    }
    reported_error_.reset();
    b2FixtureDef def;
    // The finite test comes first because clamp would let NaN through; NaN and infinity become 0,
    // and so does -5.
    def.density = std::clamp(std::isfinite(density_) ? density_ : 0.0f, 0.0f, PhysicsLimits::kMaxScale);
    def.friction = friction();
    def.restitution = bounciness();
    def.isSensor = is_trigger_;
    def.userData.pointer = static_cast<uintptr_t>(id());
    for (const auto& shape : shapes) {
        // CreateFixture clones the shape, so the local shapes can be freed on return.
        def.shape = shape.get();
        fixtures_.push_back(host->CreateFixture(&def));
    }
    host_ = host;
    if (rigidbody_) rigidbody_->Attach(this);
}

void Collider2D::Detach() {
    if (world_) {
        for (b2Fixture* fixture : fixtures_) world_->DestroyFixture(fixture);
    }
    fixtures_.clear();
    host_ = nullptr;
    if (Rigidbody2D* body = rigidbody_) {
        // Cleared before the body is told, so a call back into this collider finds it already
        // detached.
        rigidbody_ = nullptr;
        body->Detach(this);
    }
}

void Collider2D::Rebuild() {
    Detach();
    Attach();
}

// Drops the pointers without calling the world or the body. The destructor and ShapeChanged then
// do nothing until OnEnable registers the collider again.
void Collider2D::ForgetWorld() {
    fixtures_.clear();
    host_ = nullptr;
    rigidbody_ = nullptr;
    world_ = nullptr;
    registered_ = false;
}

void Collider2D::SyncShape() {
    const std::uint64_t self = transform()->world_version();
    if (rigidbody_) {
        // Every move of the body's object reaches this object too, so only a difference in
        // the two counts means this object moved (or was scaled, or re-parented) on its body.
        const std::uint64_t owner = rigidbody_->transform()->world_version();
        // Say 12 and 10 were recorded, a difference of 2. Three moves of the body make it 15 and
        // 13, still 2, and the fixtures stay. If the collider then moves by itself, 16 and 13
        // differ by 3 and it is rebuilt.
        if (self - owner != synced_self_version_ - synced_owner_version_) Rebuild();
    } else if (self != synced_self_version_) {
        // On the static world no body carries the fixtures along, so every change of the transform
        // needs new ones.
        Rebuild();
    }
}

void Collider2D::ShapeChanged() {
    if (registered_) Rebuild();
}

void Collider2D::set_is_trigger(bool trigger) {
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    // Box2D's SetSensor on a touching fixture reports nothing: make the fixtures again.
    ShapeChanged();
}

void Collider2D::set_offset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::set_density(float density) {
    density_ = density;
    ShapeChanged();
}

// Friction and bounciness are not part of the shape, so the fixtures are changed in place instead
// of being made again.
void Collider2D::set_shared_material(AssetRef<PhysicsMaterial2D> material) {
    shared_material_ = std::move(material);
    for (b2Fixture* fixture : fixtures_) {
        fixture->SetFriction(friction());
        fixture->SetRestitution(bounciness());
    }
}

// The collider's own material comes first, then the world's default, then the built-in values when
// there is no world. bounciness() follows the same order.
float Collider2D::friction() const {
    if (shared_material_) return shared_material_->friction;
    if (const PhysicsWorld* w = PhysicsWorld::current())
        return w->settings().default_material.friction;
    return PhysicsMaterial2D{}.friction;
}

float Collider2D::bounciness() const {
    if (shared_material_) return shared_material_->bounciness;
    if (const PhysicsWorld* w = PhysicsWorld::current())
        return w->settings().default_material.bounciness;
    return PhysicsMaterial2D{}.bounciness;
}

// Measures the fixtures at the host's present transform. A detached collider gives a box of zero
// size at its object's position.
Bounds Collider2D::bounds() const {
    const Vec3 position = transform()->position();
    Bounds out;
    out.center = position;
    if (fixtures_.empty() || !host_) return out;
    const b2Transform xf = host_->GetTransform();
    // Starts inside out, so the first point added sets both corners. A circle at (3, 1) with
    // radius 0.5 gives (2.5, 0.5) and (3.5, 1.5), hence center (3, 1) and extents 0.5.
    b2Vec2 lo(b2_maxFloat, b2_maxFloat);
    b2Vec2 hi(-b2_maxFloat, -b2_maxFloat);
    auto add = [&lo, &hi](b2Vec2 p, float r) {
        lo = b2Min(lo, p - b2Vec2(r, r));
        hi = b2Max(hi, p + b2Vec2(r, r));
    };
    for (const b2Fixture* fixture : fixtures_) {
        const b2Shape* shape = fixture->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                add(b2Mul(xf, circle->m_p), circle->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                // Box2D's skin is not part of the designer's shape; a rounding is.
                const float r = std::max(polygon->m_radius - b2_polygonRadius, 0.0f);
                for (int32 i = 0; i < polygon->m_count; ++i)
                    add(b2Mul(xf, polygon->m_vertices[i]), r);
                break;
            }
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                for (int32 i = 0; i < chain->m_count; ++i) add(b2Mul(xf, chain->m_vertices[i]), 0);
                break;
            }
            default:
                break;
        }
    }
    out.center = Vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, position.z);
    out.extents = Vec3((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 0);
    return out;
}

Rigidbody2D* Collider2D::attached_rigidbody() const {
    // Attached, the collider knows its host: a body, or none for one on the static world (a
    // body added above it later re-attaches it). Only a detached collider looks up the tree.
    if (rigidbody_ || !fixtures_.empty()) return rigidbody_;
    return FindOwner();
}

// A collider may have several fixtures, and a point in one is enough. Box2D's chains have no
// inside, so they never contain a point.
bool Collider2D::OverlapPoint(Vec2 point) const {
    for (const b2Fixture* fixture : fixtures_) {
        if (fixture->TestPoint(ToB2(point))) return true;
    }
    return false;
}

// Answers from the recorded contacts by id; a null other or an unregistered collider gives false.
bool Collider2D::IsTouching(const Collider2D* other) const {
    return other && world_ && registered_ && world_->contacts().IsTouching(id(), other->id());
}

}  // namespace engine
