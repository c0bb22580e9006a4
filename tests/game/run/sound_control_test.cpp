/*
 * Checks how effects rotate through a queue of audio sources, what the sound and music switches do
 * to those sources, how often hits and slow motion may be heard, and how the time scale is
 * changed. Results are read from two places: the state of the sources and the log of plays kept by
 * the audio system. Some tests spawn only the sound template, others load the whole sandbox; one
 * of the two must happen before sound() is called, since it dereferences a static instance.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider_2d.h"
#include "game/data/saved_state.h"
#include "game/run/setting_popup.h"
#include "game/run/sound_control.h"
#include "game/run/time_scale_control.h"
#include "tests/game/run/run_test.h"

namespace {

using game::SoundControl;

class SoundTest : public run_test::RunTest {
public:
    SoundControl& sound() { return *SoundControl::instance; }
    // A copy of the current order, so a snapshot taken before a shot can be compared with one
    // taken after it.
    std::vector<engine::AudioSource*> Queue() {
        std::vector<engine::AudioSource*> out;
        for (const auto& source : sound().queue_sources()) out.push_back(source.get());
        return out;
    }
    /// A static object for segments to hit.
    engine::Transform* Wall() {
        // Tests pass its transform to Bone::Collision by hand, so a hit does not depend on where
        // the wall stands.
        engine::GameObject* wall = engine().world().CreateGameObject("wall");
        wall->AddComponent<engine::BoxCollider2D>();
        return wall->transform();
    }
};

// A shot takes the front source, sets its volume and moves it to the back: a, b, c becomes b, c,
// a.
TEST_F(SoundTest, EffectsTakeTheSourcesInTurn) {
    Spawn("templates/sound_control.json");
    ASSERT_GE(sound().sound_sources.size(), 8u);
    const auto first = Queue();
    sound().PlayShot(sound().click, 0.5f);
    const auto after = Queue();
    EXPECT_EQ(after.front(), first[1]);
    EXPECT_EQ(after.back(), first[0]);
    EXPECT_FLOAT_EQ(first[0]->volume(), 0.5f);
    EXPECT_EQ(Plays("click"), 1);
}

TEST_F(SoundTest, SoundOffChangesNothingNotEvenTheQueue) {
    Spawn("templates/sound_control.json");
    // Written through a temporary, so the setting is shared by every SavedState object and not
    // held in this one.
    game::SavedState().set_sound(0);
    const auto before = Queue();
    const float volume = before.front()->volume();
    sound().PlayShot(sound().bone1, 0.3f);
    EXPECT_EQ(Queue(), before);
    EXPECT_FLOAT_EQ(before.front()->volume(), volume);
    EXPECT_TRUE(engine::AudioSystem::current()->plays().empty());
}

TEST_F(SoundTest, ASecondSoundControlRemovesItself) {
    Spawn("templates/sound_control.json");
    SoundControl* first = &sound();
    // A Ref rather than a raw pointer, because the object is gone after the next frame and the Ref
    // then tests false.
    engine::Ref<engine::GameObject> second(Spawn("templates/sound_control.json"));
    Frames(1);
    EXPECT_EQ(SoundControl::instance.get(), first);
    EXPECT_FALSE(second);
}

TEST_F(SoundTest, SwitchingSoundOnPlaysOneClickAndOffNone) {
    LoadSandbox();
    ASSERT_TRUE(game::UIController::instace->SettingPopup);
    engine::GameObject* settings = game::UIController::instace->SettingPopup->game_object();
    settings->SetActive(true);  // opening clicks once
    auto& popup = *settings->GetComponent<game::SettingPopup>();
    // Drops the click made by opening, so the counts below belong to the switch alone.
    engine::AudioSystem::current()->ClearPlays();
    popup.Sound();  // off
    EXPECT_EQ(game::SavedState().sound(), 0);
    // Switching off is silent while switching on is heard, so the new setting has to be in force
    // before the click is requested.
    EXPECT_EQ(Plays("click"), 0);
    for (const auto& source : sound().sound_sources) EXPECT_TRUE(source->mute());
    // Child 0 is shown while sound is on, child 1 while it is off.
    EXPECT_FALSE(popup.sound->GetChild(0)->game_object()->active_self());
    EXPECT_TRUE(popup.sound->GetChild(1)->game_object()->active_self());
    popup.Sound();  // on
    EXPECT_EQ(game::SavedState().sound(), 1);
    EXPECT_EQ(Plays("click"), 1);
    for (const auto& source : sound().sound_sources) EXPECT_FALSE(source->mute());
    EXPECT_TRUE(popup.sound->GetChild(0)->game_object()->active_self());
}

TEST_F(SoundTest, MusicSwitchedOffKeepsPlayingMuted) {
    LoadSandbox();
    auto* music = game::UIController::instace->ASound.get();
    ASSERT_NE(music, nullptr);
    music->Play();
    auto& popup = *game::UIController::instace->SettingPopup;
    popup.Music();
    EXPECT_EQ(game::SavedState().music(), 0);
    // The source is muted, not stopped, so switching music back on continues the track instead of
    // restarting it.
    EXPECT_TRUE(music->source()->is_playing());
    EXPECT_TRUE(music->source()->mute());
    popup.Music();
    EXPECT_FALSE(music->source()->mute());
}

TEST_F(SoundTest, VoiceAndSoftHitsAtMostOncePerSecondAcrossTheFigure) {
    LoadSandbox();
    // More than the one-second limit, so that a timer counted from the start cannot swallow the
    // first hit.
    RealSeconds(1.5);
    // Set by hand because nothing is launched here; a launch sets this flag itself.
    figure().impact_completed = true;
    engine::Transform* wall = Wall();
    // Soft hits (light, k = 2) from two different segments half a second apart, then later.
    auto hit = [&](engine::Transform* segment) {
        // The velocity must be in place before Collision, which rates the hit from it: 2 × 2 = 4
        // is light, while the 30 × 2 = 60 used further down breaks the bone.
        body(segment).set_velocity(engine::Vec2(2, 0));
        bone(segment).Collision(wall, engine::Vec2(0));
    };
    hit(figure().larm.get());
    hit(figure().rleg1.get());
    // Two segments hit at the same moment give one voice and one thud, so the timers belong to the
    // figure and not to a segment.
    EXPECT_EQ(PlaysOf("ouch"), 1);
    EXPECT_EQ(PlaysOf("hit"), 1);
    RealSeconds(0.5);
    hit(figure().head.get());
    EXPECT_EQ(PlaysOf("ouch"), 1);
    EXPECT_EQ(PlaysOf("hit"), 1);
    RealSeconds(0.6);
    hit(figure().head.get());
    // 1.1 s after the first sounds the limit has run out, and both are heard again.
    EXPECT_EQ(PlaysOf("ouch"), 2);
    EXPECT_EQ(PlaysOf("hit"), 2);
    // A breaking hit always cracks, whatever the timers say.
    body(figure().body2.get()).set_velocity(engine::Vec2(30, 0));
    bone(figure().body2.get()).Collision(wall, engine::Vec2(0));
    EXPECT_EQ(PlaysOf("ouch"), 2);
    // Any one of three cracks may be played, so only their sum is fixed.
    EXPECT_EQ(Plays("bone1") + Plays("bone2") + Plays("bone3"), 1);
}

TEST_F(SoundTest, SlowMotionWhooshesOncePerSecondAndOnlyWhenSlowing) {
    Spawn("templates/sound_control.json");
    auto* control =
        engine().world().CreateGameObject("time_scale")->AddComponent<game::TimeScaleControl>();
    RealSeconds(1.2);
    // The second argument tells whether the scale jumps at once (true) or eases towards the target
    // (false).
    control->Set(0.6f, false);
    RealSeconds(0.5);
    control->Set(0.6f, false);
    EXPECT_EQ(Plays("slowmotion"), 1);
    control->Set(1.0f, true);
    RealSeconds(1.2);
    control->Set(1.0f, false);
    // The whoosh is 1.7 s old by now, so the limit no longer explains the silence: the request
    // simply does not slow anything.
    EXPECT_EQ(Plays("slowmotion"), 1);
    control->Set(0.5f, true);
    EXPECT_EQ(Plays("slowmotion"), 2);
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.5f);
}

TEST_F(SoundTest, SlowMotionRequestsAreIgnoredWhileControlIsOff) {
    auto* control =
        engine().world().CreateGameObject("time_scale")->AddComponent<game::TimeScaleControl>();
    control->can_control = false;
    control->Set(0.6f, true);
    // Longer than the 0.35 s allowed for easing below, so a request that was merely late would
    // show.
    RealSeconds(0.5);
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
    control->can_control = true;
    control->Set(0.6f, false);
    RealSeconds(0.35);
    EXPECT_NEAR(engine::Time::time_scale(), 0.6f, 0.01f);
    engine::Destroy(control->game_object());
    Frames(1);
    // Removing the control restores normal speed, so slow motion does not outlive it.
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
}

}  // namespace
