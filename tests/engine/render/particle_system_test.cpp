/*
 * Checks how a particle system emits, ages, clears, replays and draws its particles, and how it
 * limits oversized settings. The fixture builds an inactive effect that fires a single burst; a
 * test adjusts it, activates the object and steps frames. Expected counts come from burst size,
 * rate and lifetime, so frame numbers are chosen around those limits. Settings that outlast one
 * effect, such as the random seed and the time scale, are set by the tests that depend on them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/json_field_reader.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::Vec2;
using engine::Vec3;

class ParticleSystemTest : public render_test::RenderTest {
public:
    /// A one-second, non-looping burst effect, made inactive so its fields are set first.
    ParticleSystem* Effect(int burst, float lifetime = 0.5f, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = Make("dust", parent);
        object->SetActive(false);
        auto* ps = object->AddComponent<ParticleSystem>();
        // With no steady emission the burst is the only source, so counts in the tests are exact.
        ps->set_rate_over_time(0);
        ps->bursts() = {ParticleBurst{.time = 0, .count = burst}};
        // Both components get the same value, which gives the particles one common lifetime and
        // lets a burst die together.
        ps->set_lifetime(Vec2(lifetime));
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountWhenShownAndTheyDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Effect(25, 0.5f);
    EXPECT_EQ(ps->particle_count(), 0);
    ps->game_object()->SetActive(true);  // shown: it plays
    Frames(1);
    EXPECT_EQ(ps->particle_count(), 25);
    EXPECT_TRUE(ps->is_playing());
    Frames(28);  // 29 frames: 0.48 s, the first particles are 0.467 s old
    EXPECT_EQ(ps->particle_count(), 25);
    // Now 31 frames have run. The particles were born in the first, so they are 30 frames old,
    // exactly the 0.5 s lifetime, and are gone.
    Frames(2);
    EXPECT_EQ(ps->particle_count(), 0);
    Frames(40);  // the one-second cycle is over and nothing is left
    EXPECT_FALSE(ps->is_playing());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearRemovesThemAtOnce) {
    ParticleSystem* ps = Effect(10, 0.5f);
    ps->set_looping(true);
    ps->set_rate_over_time(20);
    ps->game_object()->SetActive(true);
    Frames(10);
    const int before = ps->particle_count();
    // Ten from the burst plus 20/s over 10 frames, about 3 more.
    EXPECT_GT(before, 10);
    ps->Stop();
    EXPECT_FALSE(ps->is_playing());
    Frames(1);
    EXPECT_LE(ps->particle_count(), before) << "no new ones";
    EXPECT_GT(ps->particle_count(), 0) << "old ones live on";
    ps->Clear();
    EXPECT_EQ(ps->particle_count(), 0);
    ps->Play();
    Frames(1);
    // One frame at 20/s is worth only a third of a particle, so the burst alone makes up the
    // count.
    EXPECT_EQ(ps->particle_count(), 10) << "the cycle starts over with its burst";
}

TEST_F(ParticleSystemTest, ClearWithChildrenReachesInactiveChildSystems) {
    ParticleSystem* parent = Effect(5, 2);
    ParticleSystem* child = Effect(7, 2, parent->game_object());
    child->game_object()->SetActive(true);
    parent->game_object()->SetActive(true);
    Frames(1);
    EXPECT_EQ(child->particle_count(), 7);
    // Hidden before the clear on purpose: a walk over active objects only would miss this child
    // and leave its 7 particles.
    child->game_object()->SetActive(false);
    parent->Clear(true);
    EXPECT_EQ(parent->particle_count(), 0);
    EXPECT_EQ(child->particle_count(), 0);
}

TEST_F(ParticleSystemTest, ShowingItAgainClearsAndPlaysFromTheStart) {
    ParticleSystem* ps = Effect(12, 5);
    ps->game_object()->SetActive(true);
    Frames(1);
    // Emit adds to the burst, 12 + 3 = 15. The 5 s lifetime keeps deaths out of the count, so the
    // 12 after showing it again can only mean that the old 15 were cleared and the burst fired
    // anew.
    ps->Emit(3);
    EXPECT_EQ(ps->particle_count(), 15);
    ps->game_object()->SetActive(false);
    ps->game_object()->SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->particle_count(), 12);
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEveryCycleAndRateAddsUp) {
    // The 10 s lifetime exceeds the 2.5 s run, so nothing dies and the count is the total emitted.
    ParticleSystem* ps = Effect(4, 10);
    ps->set_looping(true);  // a cycle of 1 s
    ps->set_rate_over_time(30);
    ps->game_object()->SetActive(true);
    RealSeconds(2.5);
    // Three cycles began (t = 0, 1, 2): 12 from bursts; 2.5 s at 30/s: 75 by rate.
    EXPECT_NEAR(ps->particle_count(), 12 + 75, 1);
}

TEST_F(ParticleSystemTest, ParticlesFollowTheirOwnMotionInGameTime) {
    ParticleSystem* ps = Effect(1, 10);
    ps->game_object()->transform()->set_position({3, 4, 0});
    ps->game_object()->SetActive(true);
    Frames(1);
    ASSERT_EQ(ps->particle_count(), 1);
    const Vec2 start = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(start.x, 3, 1e-4);
    EXPECT_NEAR(start.y, 4, 1e-4);
    // With game time stopped, 10 more frames must not move the particle at all, so the comparison
    // is exact.
    engine::Time::set_time_scale(0);
    Frames(10);
    EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), start) << "paused game time";
    engine::Time::set_time_scale(1);
    // The emitter jumps far away; a particle that moved with it would be over 100 units off
    // instead of 2.5.
    ps->game_object()->transform()->set_position({100, 100, 0});
    Frames(30);
    const Vec2 later = ps->WorldPosition(ps->particles()[0]);
    // Speed 5 for 0.5 s: 2.5 units from where it was born, wherever the emitter went.
    EXPECT_NEAR(glm::length(later - start), 2.5f, 0.01f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Reseeds, plays a fresh effect for 20 frames and returns the positions. The object is
    // destroyed before returning so that one run's system isn't still being stepped during the
    // next.
    auto positions = [this](std::uint32_t seed) {
        engine::Random::Seed(seed);
        ParticleSystem* ps = Effect(20, 3);
        ps->game_object()->SetActive(true);
        Frames(20);
        std::vector<Vec2> out;
        for (const auto& p : ps->particles()) out.push_back(ps->WorldPosition(p));
        engine::DestroyImmediate(ps->game_object());
        return out;
    };
    const auto a = positions(7), b = positions(7), c = positions(8);
    // Guards the comparison below, since two empty lists would also be equal.
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWhereTheyAre) {
    ParticleSystem* ps = Effect(1, 10);
    ps->game_object()->SetActive(true);
    Frames(1);
    ASSERT_EQ(ps->particle_count(), 1);
    const Vec2 p = ps->WorldPosition(ps->particles()[0]);
    // The spot to sample is derived from the particle's own position through the camera, as its
    // random motion makes a fixed pixel useless.
    const Vec3 screen = camera().WorldToScreenPoint(Vec3(p, 0));
    // White, 0.2 units wide: about 14 px at 72 px per unit.
    const SDL_Color c = PixelAfterDraw(static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_GT(c.r, 200) << render_test::Hex(c);
    EXPECT_GT(c.g, 200);
}

}  // namespace

namespace {

TEST_F(ParticleSystemTest, CountsPastTheirCapsAreErrorsAndAreCutAtRunTime) {
    ParticleSystem* ps = Effect(1000000000);
    // The nested braces after "bursts" make an array holding one object, as the field reader
    // expects a list.
    const nlohmann::json fields = {{"max_particles", 1000000000},
                                   {"rate_over_time", 1e30},
                                   {"bursts", {{{"count", 1000000000}, {"cycles", 1000000000}, {"interval", 0}}}}};
    engine::AssetErrors errors;
    engine::JsonFieldReader reader(fields, errors, nullptr, nullptr);
    // Reading accepts the huge values without complaint; the range errors come only from Validate,
    // which is why the error list is checked between the two.
    ps->Fields(reader);
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    ps->Validate(errors);
    const std::vector<std::string> want = {"max_particles: must be from 0 to 10000", "rate_over_time: must be from 0 to 100000",
                                           "bursts[0].count: must be from 0 to 10000",
                                           "bursts[0].cycles: must be from 0 to 1000"};
    // The sizes must match before the loop, which indexes both lists together and so also fixes
    // the order of the messages.
    ASSERT_EQ(errors.messages().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NE(errors.messages()[i].find(want[i]), std::string::npos) << errors.messages()[i];
    }
    // Played anyway (set from code), a frame emits at most the cap and returns.
    ps->game_object()->SetActive(true);
    engine().RunFrames(2);
    // Oversized counts are cut to the cap, not refused: something is emitted, yet no more than
    // kMaxParticles.
    EXPECT_GT(ps->particle_count(), 0);
    EXPECT_LE(ps->particle_count(), ParticleSystem::kMaxParticles);
}

}  // namespace
