#pragma once

#include <deque>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace game {

/// Base of projectile spawners (bows, arrow walls, meteor spawners): keeps the projectile
/// template and a queue of idle projectiles to reuse. The pool never owns its projectiles'
/// lifetime; they live wherever the spawner puts them and die with the scene or the run
/// container. A derived component lists PoolObject::Fields in its own Fields.
class PoolObject : public engine::Component {
    ENGINE_COMPONENT(PoolObject)

public:
    /// The projectile to copy when no idle one is available (a template path).
    engine::AssetRef<engine::Prefab> spawn_template;

    void Fields(engine::FieldVisitor& v) override;
    /// A missing spawn_template is a designer-data error.
    void Validate(engine::AssetErrors& errors) const override;

    /// The oldest idle projectile, unchanged (still inactive, where it was handed back), skipping
    /// any destroyed since; otherwise a new copy of spawn_template under this object, active or
    /// not as the template is. Null when spawn_template is not set. The caller places,
    /// re-parents and activates it.
    engine::GameObject* Get();
    /// Queues `go` for reuse, unless it is already queued. Does not deactivate it: the
    /// projectile does that itself.
    void ReturnPool(engine::GameObject* go);
    /// Builds `count` projectiles now, inactive and queued, so that firing later builds
    /// nothing (spawners call it when they wake).
    void Fill(int count);

    /// Idle projectiles queued now, destroyed ones included (tests and tools).
    std::size_t idle_count() const { return deactive.size(); }

private:
    std::deque<engine::Ref<engine::GameObject>> deactive;
};

}  // namespace game
