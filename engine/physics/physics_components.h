#pragma once

namespace engine {

/// Registers every physics component type with the ComponentRegistry (so that templates can
/// name them), the PhysicsMaterial2D asset loader, and the physics statics' reset. Called once
/// at start-up.
void RegisterPhysicsComponents();

}  // namespace engine
