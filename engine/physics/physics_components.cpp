/*
 * Connects the physics module to the engine's registries in one call: component types, the
 * material asset table and two named static resets. It keeps no state of its own, so a new physics
 * component or resettable static has to be added to this list to be known there.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_material_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/wheel_joint_2d.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody2D>();
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<CapsuleCollider2D>();
    ComponentRegistry::Register<PolygonCollider2D>();
    ComponentRegistry::Register<EdgeCollider2D>();
    ComponentRegistry::Register<HingeJoint2D>();
    ComponentRegistry::Register<WheelJoint2D>();
    Assets::RegisterTable<PhysicsMaterial2D>();
    // Clears the set of unknown layer names already logged, so after a reset the same bad name is
    // reported again.
    RegisterStaticReset("engine.physics.layer_mask", [] { LayerMask::ResetStatics(); });
    // Likewise rearms the single log line for casts of no length.
    RegisterStaticReset("engine.physics.queries", [] { Physics2D::ResetStatics(); });
}

}  // namespace engine
