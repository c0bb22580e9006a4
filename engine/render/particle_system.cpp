/*
 * Simulates short-lived particles and draws them as textured or plain quads. Update feeds the
 * frame time to Simulate, which ages and moves the live particles, then walks the emission cycle
 * and has EmitWindow turn each stretch of it into a count for Emit. Two flags steer this:
 * emitting_ says the cycle is still running, while playing_ stays set until the last particle has
 * died or Stop is called. Draw and bounds both go through WorldPosition, so they work alike for
 * either simulation space.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assets.h"
#include "engine/core/event.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_cache.h"
#include "engine/time/time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
float RandomIn(Vec2 range) {
    return Random::Range(range.x, range.y);
}
}  // namespace

void ParticleBurst::Fields(FieldVisitor& v) {
    v("time", time);
    v("count", count);
    v("cycles", cycles);
    v("interval", interval);
}

void ParticleSystem::Actions(ActionVisitor& v) {
    v("Play", [this] { Play(); });
    v("Stop", [this] { Stop(); });
    v("Clear", [this] { Clear(); });
}

void ParticleSystem::Fields(FieldVisitor& v) {
    v("duration", duration_);
    v("looping", looping_);
    v("play_on_awake", play_on_awake_);
    v("max_particles", max_particles_);
    v("lifetime", lifetime_);
    v("start_speed", start_speed_);
    v("start_size", start_size_);
    v("start_rotation", start_rotation_);
    v("angular_velocity", angular_velocity_);
    v("gravity_modifier", gravity_modifier_);
    v("drag", drag_);
    v("rate_over_time", rate_over_time_);
    v("bursts", bursts_);
    v("direction", direction_);
    v("spread", spread_);
    v("radius", radius_);
    v("simulation_space", simulation_space_);
    v("size_over_life", size_over_life_);
    v("start_color", start_color_);
    v("end_color", end_color_);
    v("shape", shape_);
    v("sprite", sprite_);
    RendererFields(v);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // An effect shown again (a pooled dust puff) starts over, from clear.
    if (play_on_awake_) {
        // playing_ has to be dropped before PlaySelf, which returns at once while it is set and
        // would leave the cycle where it was.
        Clear(false);
        playing_ = false;
        PlaySelf();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::delta_time());
}

// Children are gathered without the extra flag that Stop and Clear pass.
void ParticleSystem::Play(bool with_children) {
    if (!with_children) return PlaySelf();
    for (ParticleSystem* p : game_object()->GetComponentsInChildren<ParticleSystem>())
        p->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    cycle_time_ = 0;
    rate_carry_ = 0;
}

// Live particles stay in the list and Simulate goes on moving them. Since playing_ is cleared at
// once, a following Play restarts the cycle even while old particles are still visible.
void ParticleSystem::Stop(bool with_children) {
    if (!with_children) {
        playing_ = false;
        emitting_ = false;
        return;
    }
    for (ParticleSystem* p : game_object()->GetComponentsInChildren<ParticleSystem>(true)) {
        p->Stop(false);
    }
}

void ParticleSystem::Clear(bool with_children) {
    if (!with_children) {
        particles_.clear();
        return;
    }
    for (ParticleSystem* p : game_object()->GetComponentsInChildren<ParticleSystem>(true)) {
        p->particles_.clear();
    }
}

void ParticleSystem::Emit(int count) {
    const bool local = simulation_space_ == ParticleSpace::Local;
    const Transform* t = transform();
    // In world space the object's turn and position are baked in at birth. In local space they are
    // left out here, because WorldPosition applies the transform later.
    const float base_angle = direction_ + (local ? 0.0f : t->euler_angles().z);
    const Vec2 origin = local ? Vec2(0) : Vec2(t->position());
    // Particles beyond max_particles_ are dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles_; ++i) {
        Particle p;
        // Always the same draws in the same order: a fixed seed replays the same effect.
        const float angle = (base_angle + Random::Range(-0.5f, 0.5f) * spread_) * kDeg2Rad;
        const float speed = RandomIn(start_speed_);
        p.position = origin + Random::InsideUnitCircle() * radius_;
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        // The floor keeps the age / lifetime division in Draw finite.
        p.lifetime = std::max(1e-3f, RandomIn(lifetime_));
        p.size = RandomIn(start_size_);
        p.rotation = RandomIn(start_rotation_);
        p.spin = RandomIn(angular_velocity_);
        particles_.push_back(p);
    }
}

// Emits what falls due in the half-open stretch [from, to) of the cycle. A burst exactly on a
// boundary belongs to the later window, so it fires once, and one set at the full duration does
// not fire.
void ParticleSystem::EmitWindow(float from, float to) {
    // The fraction is carried between calls. At 10 per second and steps of 0.016 s each step adds
    // 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
    rate_carry_ += rate_over_time_ * (to - from);
    const int by_rate = static_cast<int>(std::floor(rate_carry_));
    rate_carry_ -= static_cast<float>(by_rate);
    int count = by_rate;
    for (const ParticleBurst& b : bursts_) {
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            const float at = b.time + static_cast<float>(c) * b.interval;
            if (at >= from && at < to) count += b.count;
        }
    }
    Emit(count);
}

// Emission comes last, so new particles are first seen at age 0 in their starting place and begin
// to move on the next call.
void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    const Vec2 gravity(0, -kGravity * gravity_modifier_);
    // Share of the velocity kept in this step: drag 2 over 0.1 s keeps 0.8. The floor at 0 stops
    // strong drag or a long step from reversing the motion.
    const float keep = drag_ > 0 ? std::max(0.0f, 1.0f - drag_ * dt) : 1.0f;
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    float remaining = dt;
    // A long step may cross the end of the cycle. With duration 1, cycle time 0.9 and dt 0.3, it
    // emits for [0.9, 1), then loops and emits for [0, 0.2).
    while (emitting_) {
        const float end = cycle_time_ + remaining;
        if (end < duration_) {
            EmitWindow(cycle_time_, end);
            cycle_time_ = end;
            break;
        }
        EmitWindow(cycle_time_, duration_);
        remaining = end - duration_;
        // A looping system of zero duration must end here too, as its cycle would use up no time
        // and the loop would not finish.
        if (!looping_ || duration_ <= 0) {
            emitting_ = false;
            cycle_time_ = duration_;
            break;
        }
        cycle_time_ = 0;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulation_space_ == ParticleSpace::World) return p.position;
    return Vec2(transform()->TransformPoint(Vec3(p.position, 0)));
}

WorldRect ParticleSystem::bounds() const {
    WorldRect rect;
    // The larger of the two size factors is used at each age, which spares working out the current
    // size.
    const float grow = std::max(size_over_life_.x, size_over_life_.y);
    for (const Particle& p : particles_) {
        const Vec2 w = WorldPosition(p);
        const float h = p.size * grow * 0.5f;
        rect.Encapsulate(w - Vec2(h));
        rect.Encapsulate(w + Vec2(h));
    }
    return rect;
}

void ParticleSystem::Draw(RenderContext& context) {
    if (particles_.empty()) return;
    const float ppu = context.pixels_per_unit;
    float largest = 0;
    for (const Particle& p : particles_) largest = std::max(largest, p.size);
    const Texture* texture = nullptr;
    if (shape_ == ShapeKind::Sprite) {
        if (!sprite_) return;
        // One texture serves the whole system, so it is requested at the largest size a particle
        // can reach.
        const float px = largest * std::max(size_over_life_.x, size_over_life_.y) * ppu;
        const float aspect =
            static_cast<float>(sprite_->height()) / static_cast<float>(sprite_->width());
        texture = context.device.sprites().Get(*sprite_, px, px * aspect);
        if (!texture) return;
    } else if (shape_ != ShapeKind::Box) {
        // The white disc takes its colour from the vertices. A box keeps the null texture and is
        // drawn as plain coloured quads.
        texture = context.device.WhiteDisc();
    }
    const float aspect = shape_ == ShapeKind::Sprite ? static_cast<float>(sprite_->height()) /
                                                           static_cast<float>(sprite_->width())
                                                     : 1.0f;
    static const Vec2 kUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = p.size * Lerp(size_over_life_.x, size_over_life_.y, t) * ppu;
        const Color color = LerpColor(start_color_, end_color_, t);
        if (size <= 0 || color.a <= 0) continue;
        const Vec2 center = context.ToScreen(WorldPosition(p));
        // At 90 degrees right is (0, -1) times half the size: the picture's right side points up
        // the screen.
        const float a = p.rotation * kDeg2Rad;
        // Counter-clockwise in the world is counter-clockwise on screen; y is flipped there.
        const Vec2 right = Vec2(std::cos(a), -std::sin(a)) * (size * 0.5f);
        const Vec2 down = Vec2(std::sin(a), std::cos(a)) * (size * aspect * 0.5f);
        const Vec2 corners[4] = {center - right - down, center + right - down,
                                 center + right + down, center - right + down};
        context.mesh.AddTexturedQuad(corners, kUvs, color);
    }
    context.mesh.Flush(context.device, texture);
}

}  // namespace engine
