#pragma once

#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/enum_names.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_outline.h"
#include "engine/render/sprite.h"

namespace engine {

/// A burst of particles at a time of the emission cycle, repeated `cycles` times `interval`
/// seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;

    void Fields(FieldVisitor& v);
};

/// Where live particles are kept: in the world (they stay behind when the emitter moves) or
/// in the emitter's space (they move with it).
enum class ParticleSpace { World, Local };

/// Dust, sparks, bursts. Emits particles by rate and bursts over a cycle of `duration`
/// seconds of game time, moves them under gravity and drag, and draws them as dots, squares or
/// a sprite whose size and colour change over their life. Random values come from
/// engine::Random, so a fixed seed gives the same particles every run.
///
/// Template fields (ranges are [min, max]): "duration", "looping", "play_on_awake" (plays, from
/// clear, every time it is enabled), "max_particles", "lifetime", "start_speed", "start_size"
/// (world units), "start_rotation" and "angular_velocity" (degrees, degrees per second),
/// "gravity_modifier" (times 9.81 units/s² downward), "drag" (per second), "rate_over_time"
/// (particles per second), "bursts" ([{ "time", "count", "cycles", "interval" }]), "direction"
/// (degrees, 90 = up, turned with the object), "spread" (cone width in degrees, 360 = all
/// round), "radius" (emission disc), "simulation_space" (World, Local), "size_over_life"
/// ([start, end] factors), "start_color", "end_color", "shape" (circle, box or sprite),
/// "sprite", "sorting_order".
class ParticleSystem final : public Renderer {
    ENGINE_COMPONENT(ParticleSystem)

public:
    struct Particle {
        Vec2 position{0};  // world units, in the simulation space
        Vec2 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float spin = 0;
    };

    unsigned FrameCallMask() const override { return kUpdateCall; }
    void Fields(FieldVisitor& v) override;
    /// "Play", "Stop" and "Clear" for wired events (sparks on a contact).
    void Actions(ActionVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    /// Starts emitting from the start of the cycle (no effect while already playing).
    void Play(bool with_children = true);
    /// Stops emitting; live particles finish their lives.
    void Stop(bool with_children = true);
    /// Removes every live particle (and those of child systems, active or not).
    void Clear(bool with_children = true);
    /// Emits `count` particles now.
    void Emit(int count);
    /// Advances the simulation by `dt` seconds (Update does it with the frame's game time).
    void Simulate(float dt);

    /// Playing: started and not stopped, and not finished (a non-looping system finishes when
    /// its cycle is over and its last particle died).
    bool is_playing() const { return playing_; }
    bool is_emitting() const { return emitting_; }
    /// Emitting or still showing particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particle_count() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// A particle's position in world units.
    Vec2 WorldPosition(const Particle& p) const;

    float duration() const { return duration_; }
    void set_duration(float seconds) { duration_ = seconds; }
    /// [min, max] seconds.
    void set_lifetime(Vec2 range) { lifetime_ = range; }
    /// [min, max] world units per second.
    void set_start_speed(Vec2 range) { start_speed_ = range; }
    bool looping() const { return looping_; }
    void set_looping(bool looping) { looping_ = looping; }
    float rate_over_time() const { return rate_over_time_; }
    void set_rate_over_time(float rate) { rate_over_time_ = rate; }
    std::vector<ParticleBurst>& bursts() { return bursts_; }
    const Color& start_color() const { return start_color_; }
    void set_start_color(const Color& color) { start_color_ = color; }

    WorldRect bounds() const override;
    void Draw(RenderContext& context) override;

private:
    void PlaySelf();
    void EmitWindow(float from, float to);

    float duration_ = 1;
    bool looping_ = false;
    bool play_on_awake_ = true;
    int max_particles_ = 1000;
    Vec2 lifetime_{1, 1};
    Vec2 start_speed_{5, 5};
    Vec2 start_size_{0.2f, 0.2f};
    Vec2 start_rotation_{0, 0};
    Vec2 angular_velocity_{0, 0};
    float gravity_modifier_ = 0;
    float drag_ = 0;
    float rate_over_time_ = 10;
    std::vector<ParticleBurst> bursts_;
    float direction_ = 90;
    float spread_ = 360;
    float radius_ = 0;
    ParticleSpace simulation_space_ = ParticleSpace::World;
    Vec2 size_over_life_{1, 1};
    Color start_color_ = Color::White();
    Color end_color_ = Color::White();
    ShapeKind shape_ = ShapeKind::Circle;
    AssetRef<Sprite> sprite_;

    std::vector<Particle> particles_;
    float cycle_time_ = 0;
    float rate_carry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSpace, {"World", 0}, {"Local", 1})
