/*
 * Checks how a source's main voice and its one-shots start, mix, advance and end. Most tests start
 * sounds, run whole frames and then read the last mix, the source's time or the play log. Ramp
 * clips make position visible, since each sample's value tells its index, while constant clips add
 * a known offset. Expected values therefore follow from the number of frames run, at 735 samples
 * each.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "tests/engine/audio/audio_fixture.h"

namespace {

using engine::AudioSource;
using testing_support::AudioTest;

constexpr int kN = AudioTest::kFramesPerFrame;

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, OneShotsOverlapAndTheirMixIsTheSum) {
    AudioSource* source = MakeSource("sound_control");
    source->PlayOneShot(Ramp("ramp"));
    // This frame gives the ramp a head start of 735 samples, so the two voices are at different
    // positions in the mix checked below.
    Frames(1);
    source->PlayOneShot(Constant("tone", 0.25f));
    EXPECT_EQ(source->voice_count(), 2);
    EXPECT_EQ(audio().voice_count(), 2);
    EXPECT_FALSE(source->is_playing());  // one-shots are not the main voice

    Frames(1);
    auto mix = audio().last_mix();
    ASSERT_EQ(mix.size(), static_cast<std::size_t>(kN));
    // A step of 97 checks eight samples, from 0 to 679. At k = 97 the ramp is at index 832, so the
    // sum is 0.10832 + 0.25 = 0.35832.
    for (int k = 0; k < kN; k += 97) {
        EXPECT_NEAR(mix[k], RampAt(kN + k) + 0.25f, 1e-6) << "frame " << k;
    }
}

TEST_F(AudioSourceTest, VolumeAppliesToEveryVoiceAlreadyPlaying) {
    AudioSource* source = MakeSource("sound_control");
    source->PlayOneShot(Ramp("ramp"));
    source->PlayOneShot(Constant("tone", 0.25f), 0.8f);
    Frames(1);
    // The one-shot's own scale applies first: 0.25 * 0.8 = 0.2.
    EXPECT_NEAR(audio().last_mix()[10], RampAt(10) + 0.2f, 1e-6);

    source->set_volume(0.5f);
    Frames(1);
    // The source's volume scales the sum of both voices: index 745 gives 0.5 * (0.10745 + 0.2) =
    // 0.153725.
    EXPECT_NEAR(audio().last_mix()[10], 0.5f * (RampAt(kN + 10) + 0.2f), 1e-6);

    source->set_volume(0);
    Frames(1);
    for (float s : audio().last_mix()) ASSERT_EQ(s, 0.0f);
    // Zero volume silences the voices without ending them.
    EXPECT_EQ(source->voice_count(), 2);
}

TEST_F(AudioSourceTest, MutedSourceRecordsItsPlaysAndKeepsTimeButIsSilent) {
    AudioSource* source = MakeSource("music", Ramp("music_home"));
    source->set_volume(0.5f);
    source->set_mute(true);
    source->Play();
    source->PlayOneShot(Constant("click", 0.25f), 0.8f);
    Frames(2);
    for (float s : audio().last_mix()) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 2.0 / 60, 1e-6);

    ASSERT_EQ(audio().plays().size(), 2u);
    const engine::PlayRecord& main = audio().plays()[0];
    EXPECT_EQ(main.clip, "music_home");
    EXPECT_EQ(main.source, "music");
    EXPECT_FALSE(main.one_shot);
    EXPECT_TRUE(main.muted);
    EXPECT_FLOAT_EQ(main.volume, 0.5f);
    const engine::PlayRecord& shot = audio().plays()[1];
    EXPECT_EQ(shot.clip, "click");
    EXPECT_TRUE(shot.one_shot);
    EXPECT_TRUE(shot.muted);
    // The log holds source volume times one-shot scale, 0.5 * 0.8, and keeps the mute in its own
    // field instead of recording zero.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);

    // Unmuted, both voices are heard where they would have been.
    source->set_mute(false);
    Frames(1);
    // Two muted frames moved the ramp on by 1470 samples, so index 3 of this mix reads ramp sample
    // 1473.
    EXPECT_NEAR(audio().last_mix()[3], 0.5f * (RampAt(2 * kN + 3) + 0.2f), 1e-6);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceAndLeavesOneShots) {
    AudioSource* source = MakeSource("screen", Ramp("music_ingame"));
    source->Play();
    source->PlayOneShot(Constant("click", 0.25f));
    Frames(10);
    EXPECT_NEAR(source->time(), 10.0 / 60, 1e-6);

    source->Play();
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->time(), 0.0f);
    // One restarted main voice plus the click; a second Play replaces the main voice instead of
    // adding one.
    EXPECT_EQ(source->voice_count(), 2);
    Frames(1);
    // Ramp sample 5 proves the restart: without it the ramp would be at 7355 after ten frames.
    EXPECT_NEAR(audio().last_mix()[5], RampAt(5) + 0.25f, 1e-6);
    EXPECT_EQ(audio().PlayCount("music_ingame"), 2);
}

TEST_F(AudioSourceTest, StopEndsTheMainVoiceAndItsOneShots) {
    AudioSource* source = MakeSource("screen", Ramp("music_ingame"));
    AudioSource* other = MakeSource("other");
    source->Play();
    source->PlayOneShot(Constant("a", 0.1f));
    source->PlayOneShot(Constant("b", 0.1f));
    other->PlayOneShot(Constant("c", 0.1f));
    Frames(1);
    source->Stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->voice_count(), 0);
    Frames(1);
    EXPECT_NEAR(audio().last_mix()[0], 0.1f, 1e-6);  // only the other source is heard
    EXPECT_EQ(other->voice_count(), 1);
}

TEST_F(AudioSourceTest, MainVoiceEndsWithItsClipUnlessItLoops) {
    // 0.11 s is 4851 frames: the clip ends 441 frames into the 7th frame.
    struct Case {
        bool loop;
        int frames;
        bool playing;
        double time;
    };
    // Seven frames are 5145 samples, so the looping clip is 294 into its second pass. Sixty frames
    // are 44100 samples, which is nine passes of 4851 and 441 more, or 0.01 s.
    const Case cases[] = {
        {.loop = false, .frames = 6, .playing = true, .time = 6.0 / 60},
        {.loop = false, .frames = 7, .playing = false, .time = 0},
        {.loop = true, .frames = 7, .playing = true, .time = (7 * kN - 4851) / 44100.0},
        {.loop = true, .frames = 60, .playing = true, .time = (60 * kN % 4851) / 44100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", frames " << c.frames);
        AudioSource* source = MakeSource("saw", Ramp("idle", 0.11));
        source->set_loop(c.loop);
        source->Play();
        Frames(c.frames);
        EXPECT_EQ(source->is_playing(), c.playing);
        EXPECT_NEAR(source->time(), c.time, 1e-6);
        EXPECT_EQ(source->voice_count(), c.playing ? 1 : 0);
        // Stops a voice that still loops before the next case makes its own source.
        source->game_object()->SetActive(false);
    }
}

TEST_F(AudioSourceTest, EndOfClipIsSilenceInTheSameMix) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        AudioSource* source = MakeSource("saw", Ramp("idle", 0.11));
        source->set_loop(loop);
        source->Play();
        Frames(7);
        auto mix = audio().last_mix();
        // Six frames consumed 4410 samples, so index 440 holds the clip's last sample, 4850. Index
        // 441 is then silence or sample 0 of the next pass, and index 734 is 293 samples after
        // that.
        EXPECT_NEAR(mix[440], RampAt(4850), 1e-6);
        EXPECT_NEAR(mix[441], loop ? RampAt(0) : 0.0f, 1e-6);
        EXPECT_NEAR(mix[kN - 1], loop ? RampAt(kN - 442) : 0.0f, 1e-6);
        source->game_object()->SetActive(false);
    }
}

TEST_F(AudioSourceTest, LoopIsReadWhileTheMainVoicePlays) {
    AudioSource* source = MakeSource("saw", Ramp("idle", 0.11));
    source->set_loop(true);
    source->Play();
    Frames(10);  // once round
    source->set_loop(false);
    // After ten frames the second pass is at sample 2499, with 2352 left. Seven more frames cover
    // that, so the voice ends here; had the flag been fixed at Play, it would still be looping.
    Frames(7);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, OneShotsNeverLoop) {
    AudioSource* source = MakeSource("sound_control");
    source->set_loop(true);
    source->PlayOneShot(Ramp("bone1", 0.11));
    // Seven frames mix 5145 samples, more than the clip's 4851, so the one-shot is over although
    // the source is set to loop.
    Frames(7);
    EXPECT_EQ(source->voice_count(), 0);
}

TEST_F(AudioSourceTest, SoundMovesOnInRealTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::set_time_scale(scale);
        AudioSource* source = MakeSource("music", Ramp("music_home"));
        source->Play();
        Frames(12);
        // Twelve frames of 1/60 s are 0.2 s at each scale, even at 0, where game time stands
        // still.
        EXPECT_NEAR(source->time(), 0.2, 1e-6);
        source->game_object()->SetActive(false);
    }
}

TEST_F(AudioSourceTest, MixIsClampedToFullScale) {
    AudioSource* source = MakeSource("sound_control");
    source->PlayOneShot(Constant("crash1", 0.8f));
    source->PlayOneShot(Constant("crash2", 0.8f));
    AudioSource* low = MakeSource("low");
    low->PlayOneShot(Constant("hit1", -0.7f));
    low->PlayOneShot(Constant("hit2", -0.7f));
    low->PlayOneShot(Constant("hit3", -0.7f));
    Frames(1);
    // Clamping comes after all sources are summed: 1.6 - 2.1 gives -0.5, whereas clamping each
    // source first would give 0.
    EXPECT_NEAR(audio().last_mix()[0], 1.6f - 2.1f, 1e-6);
    low->Stop();
    Frames(1);
    // With the low source stopped, 1.6 is cut to 1. Below, two voices of -0.7 sum to -1.4 and are
    // cut to -1.
    EXPECT_EQ(audio().last_mix()[0], 1.0f);
    source->Stop();
    low->PlayOneShot(Constant("hit1", -0.7f));
    low->PlayOneShot(Constant("hit2", -0.7f));
    Frames(1);
    EXPECT_EQ(audio().last_mix()[0], -1.0f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsVoices) {
    AudioSource* disabled = MakeSource("disabled", Ramp("music_home"));
    disabled->Play();
    disabled->PlayOneShot(Constant("click", 0.1f));
    disabled->set_enabled(false);
    // Disabling takes effect at once, with no frame in between; the destroyed object is checked
    // after one.
    EXPECT_EQ(disabled->voice_count(), 0);

    AudioSource* destroyed = MakeSource("destroyed", Ramp("music_home"));
    destroyed->Play();
    destroyed->PlayOneShot(Constant("click", 0.1f));
    world().Destroy(destroyed->game_object());
    Frames(1);
    EXPECT_EQ(audio().voice_count(), 0);
    for (float s : audio().last_mix()) ASSERT_EQ(s, 0.0f);
}

TEST_F(AudioSourceTest, InactiveSourcePlaysNothing) {
    AudioSource* source = MakeSource("bomb_par", Ramp("slowmotion"));
    source->game_object()->SetActive(false);
    source->Play();
    source->PlayOneShot(Constant("click", 0.1f));
    EXPECT_FALSE(source->is_playing());
    // A play on an inactive source is not logged either, so the log lists just the sounds that
    // started.
    EXPECT_TRUE(audio().plays().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceBecomesActive) {
    for (bool play_on_awake : {true, false}) {
        SCOPED_TRACE(play_on_awake);
        audio().ClearPlays();
        engine::GameObject* object = world().CreateGameObject("explosion");
        // The object is inactive while the source is set up, so the clip and the flag are in place
        // before the first activation.
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->set_clip(Ramp("slowmotion"));
        source->set_play_on_awake(play_on_awake);
        object->SetActive(true);
        EXPECT_EQ(source->is_playing(), play_on_awake);
        Frames(3);
        object->SetActive(false);
        EXPECT_FALSE(source->is_playing());
        object->SetActive(true);
        EXPECT_EQ(source->is_playing(), play_on_awake);
        EXPECT_EQ(source->time(), 0.0f);
        // Two activations make two plays; the log was cleared at the top of the loop, so the
        // earlier pass does not count.
        EXPECT_EQ(audio().PlayCount("slowmotion"), play_on_awake ? 2 : 0);
    }
}

TEST_F(AudioSourceTest, ChangingTheClipDoesNotRestartWhatPlays) {
    AudioSource* source = MakeSource("saw", Ramp("idle"));
    source->Play();
    Frames(3);
    source->set_clip(Constant("active", 0.3f));
    Frames(1);
    // The voice keeps the clip it started with: after three frames it is at sample 2205, or
    // 0.12205, not the new clip's 0.3. The next Play picks up the new clip.
    EXPECT_NEAR(audio().last_mix()[0], RampAt(3 * kN), 1e-6);
    EXPECT_NEAR(source->time(), 4.0 / 60, 1e-6);
    source->Play();
    Frames(1);
    EXPECT_NEAR(audio().last_mix()[0], 0.3f, 1e-6);
}

TEST_F(AudioSourceTest, TemplateFieldsAreReadAndChecked) {
    auto write = [](const std::string& json) {
        return engine::Prefab("inline.json",
                              std::make_shared<nlohmann::json>(nlohmann::json::parse(json)));
    };
    engine::AssetErrors errors;
    engine::GameObject* object =
        write(R"({"name": "home_music", "components": [{"type": "AudioSource",
                 "clip": "audio/click.json", "volume": 0.4, "mute": true, "loop": true,
                 "play_on_awake": true}]})")
            .Instantiate(nullptr, &errors);
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "click");
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_TRUE(source->mute());
    EXPECT_TRUE(source->loop());
    // Muted or not, play_on_awake starts the voice during Instantiate, so no frame is needed
    // before this check.
    EXPECT_TRUE(source->is_playing());
    ASSERT_EQ(audio().plays().size(), 1u);
    EXPECT_EQ(audio().plays()[0].source, "home_music");

    engine::AssetErrors bad;
    write(R"({"components": [{"type": "AudioSource", "volume": 1.5, "clip": "audio/nope.json"}]})")
        .Instantiate(nullptr, &bad);
    // One pass has to report both the volume out of range and the missing clip. Joining the
    // messages keeps the checks independent of their order.
    std::string all;
    for (const auto& m : bad.messages()) all += m + "\n";
    EXPECT_NE(all.find("AudioSource.volume: must be between 0 and 1"), std::string::npos) << all;
    EXPECT_NE(all.find("audio/nope"), std::string::npos) << all;
}

}  // namespace
