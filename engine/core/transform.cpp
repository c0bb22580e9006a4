/*
 * Keeps the object hierarchy and derives world poses from local position, Euler angles and scale.
 * Local setters store a value and call MarkWorldDirty, which flags the whole subtree; the next
 * world getter runs UpdateWorld, which brings ancestors up to date first and caches the result.
 * World setters convert back to local values through the parent's pose. A link is stored on both
 * sides, in the child and in the parent's or scene's list, so both must change together.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Follows the first child with a matching name at each segment and never backtracks: for "a/b", if
// the first "a" has no "b", a second "a" is not tried and the result is null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* node = this;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : node->children_) {
            if (child->game_object()->name() == part) {
                next = child;
                break;
            }
        }
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        auto it = std::find(list.begin(), list.end(), this);
        return it == list.end() ? 0 : static_cast<int>(it - list.begin());
    }
    if (Scene* scene = game_object()->scene_) {
        const auto& roots = scene->roots();
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (roots[i]->transform() == this) return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    // Only children are reordered; root objects keep their place in the scene.
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // The index counts places after removal: moving a to 1 in [a, b, c] gives [b, a, c].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->child_count() : 0); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
    GameObject* object = game_object();
    World* world = object->world_;
    // A parentless object that is in no scene yet goes on, so that it gets placed in one.
    if (parent == parent_ && (parent || object->scene_)) return;
    // IsChildOf also accepts the object itself, so this refuses self-parenting too. A cycle would
    // make the walks up the parents endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot move '{}' under its own descendant '{}'", object->name(),
                   parent->game_object()->name());
        return;
    }
    // Read before detaching, while the old parent chain still defines the world pose.
    const Vec3 world_position = position();
    const Quat world_rotation = rotation();
    const Vec3 world_scale = lossy_scale();
    Scene* scene = object->scene();

    world->DetachFromParentOrScene(object);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    } else {
        object->scene_ = scene ? scene : world->active_scene();
        object->scene_->roots_.push_back(object);
    }
    if (world_position_stays) {
        const Vec3 parent_scale = parent ? parent->lossy_scale() : Vec3(1);
        // Divided per axis: world scale 6 under a parent scale of 2 becomes 3. A zero parent axis
        // cannot be divided out, so the local value becomes 0.
        local_scale_ = Vec3(parent_scale.x != 0 ? world_scale.x / parent_scale.x : 0,
                            parent_scale.y != 0 ? world_scale.y / parent_scale.y : 0,
                            parent_scale.z != 0 ? world_scale.z / parent_scale.z : 0);
        const Quat parent_rotation = parent ? parent->rotation() : Quat(1, 0, 0, 0);
        local_euler_ = EulerFromQuat(glm::inverse(parent_rotation) * world_rotation);
        local_position_ = parent ? Vec3(parent->world_to_local() * Vec4(world_position, 1))
                                 : world_position;
    }
    // Needed even when the local values are kept, because the new parent changes the world pose.
    MarkWorldDirty();
    world->OnParentChanged(object, nullptr);
}

void Transform::set_local_position(const Vec3& p) {
    local_position_ = p;
    MarkWorldDirty();
}

void Transform::set_local_euler_angles(const Vec3& degrees) {
    local_euler_ = degrees;
    MarkWorldDirty();
}

Quat Transform::local_rotation() const { return QuatFromEuler(local_euler_); }

void Transform::set_local_rotation(const Quat& q) { set_local_euler_angles(EulerFromQuat(q)); }

void Transform::set_local_scale(const Vec3& s) {
    local_scale_ = s;
    MarkWorldDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return Vec3(world_[3]);
}

void Transform::set_position(const Vec3& p) {
    local_position_ = parent_ ? Vec3(parent_->world_to_local() * Vec4(p, 1)) : p;
    MarkWorldDirty();
}

Quat Transform::rotation() const {
    UpdateWorld();
    return world_rotation_;
}

void Transform::set_rotation(const Quat& q) {
    const Quat parent_rotation = parent_ ? parent_->rotation() : Quat(1, 0, 0, 0);
    local_euler_ = EulerFromQuat(glm::inverse(parent_rotation) * q);
    MarkWorldDirty();
}

Vec3 Transform::euler_angles() const { return EulerFromQuat(rotation()); }

void Transform::set_euler_angles(const Vec3& degrees) {
    if (!parent_) {
        // Keep the angles as given at the root, like a local set.
        local_euler_ = degrees;
        MarkWorldDirty();
        return;
    }
    // Under a parent the angles pass through a quaternion, so the stored local angles may be
    // written differently from those given.
    set_rotation(QuatFromEuler(degrees));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    local_position_ = parent_ ? Vec3(parent_->world_to_local() * Vec4(p, 1)) : p;
    const Quat parent_rotation = parent_ ? parent_->rotation() : Quat(1, 0, 0, 0);
    local_euler_ = EulerFromQuat(glm::inverse(parent_rotation) * q);
    MarkWorldDirty();
}

// Multiplies the scales axis by axis up the chain and leaves rotations out.
Vec3 Transform::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->local_scale_;
    return s;
}

Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(local_to_world() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(world_to_local() * Vec4(world, 1));
}

Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }

const Mat4& Transform::local_to_world() const {
    UpdateWorld();
    return world_;
}

// Inverted anew on each call, unlike the cached forward matrix.
Mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

// Does not stop at children that are already dirty: their version must still rise with each
// change, even if nobody read the pose in between.
void Transform::MarkWorldDirty() {
    world_dirty_ = true;
    ++world_version_;
    for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!world_dirty_) return;
    const Quat local_q = QuatFromEuler(local_euler_);
    // Translation × rotation × scale, written out: the rotation's columns scaled, then the
    // position as the last column.
    const glm::mat3 r = glm::mat3_cast(local_q);
    Mat4 local(1);
    for (int c = 0; c < 3; ++c) local[c] = Vec4(r[c] * local_scale_[c], 0);
    local[3] = Vec4(local_position_, 1);
    if (parent_) {
        world_ = parent_->local_to_world() * local;
        // Kept apart from the matrix, whose columns also carry scale, so rotation() needs no
        // decomposition.
        world_rotation_ = parent_->rotation() * local_q;
    } else {
        world_ = local;
        world_rotation_ = local_q;
    }
    world_dirty_ = false;
}

// Neither leaves an earlier parent's list nor marks the pose dirty; the caller must see to both
// where they matter.
void Transform::AttachTo(Transform* parent) {
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
}

}  // namespace engine
