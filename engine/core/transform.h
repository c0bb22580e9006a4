#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Position, rotation and scale of a GameObject in its parent's space, and its place in the
/// hierarchy. Rotations are Euler angles in degrees (z first, then x, then y); 2D code uses z.
/// World values are derived and cached.
class Transform final : public Component {
    ENGINE_COMPONENT(Transform)

public:
    Transform() = default;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }

    Transform* parent() const { return parent_; }
    /// Moves this object under `parent` (null: to the scene root), at the end of its children.
    /// With `world_position_stays` the world position, rotation and scale are kept; otherwise
    /// the local values are.
    void SetParent(Transform* parent, bool world_position_stays = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    /// Child `index`; null when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Descendant by path relative to this object: "a", "a/b". Inactive objects are found too.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// The topmost ancestor (this when it has no parent).
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

    const Vec3& local_position() const { return local_position_; }
    void set_local_position(const Vec3& p);
    const Vec3& local_euler_angles() const { return local_euler_; }
    void set_local_euler_angles(const Vec3& degrees);
    Quat local_rotation() const;
    void set_local_rotation(const Quat& q);
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_scale(const Vec3& s);

    Vec3 position() const;
    void set_position(const Vec3& p);
    /// World Euler angles, each in [0, 360).
    Vec3 euler_angles() const;
    void set_euler_angles(const Vec3& degrees);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    /// World scale, ignoring any skew.
    Vec3 lossy_scale() const;
    /// Sets position and rotation in one change.
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    /// World directions of the local axes.
    Vec3 up() const;
    Vec3 right() const;

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    const Mat4& local_to_world() const;
    Mat4 world_to_local() const;

    /// Rises whenever this object's world pose changes (its own change or an ancestor's).
    /// The physics layer compares it to tell a move by game code from its own write-back.
    std::uint64_t world_version() const { return world_version_; }

private:
    friend class World;
    friend class GameObject;

    void MarkWorldDirty();
    void UpdateWorld() const;
    void AttachTo(Transform* parent);  // hierarchy link only

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{0};
    Vec3 local_euler_{0};
    Vec3 local_scale_{1};
    mutable Mat4 world_{1};
    mutable Quat world_rotation_{1, 0, 0, 0};
    mutable bool world_dirty_ = true;
    std::uint64_t world_version_ = 1;
};

}  // namespace engine
