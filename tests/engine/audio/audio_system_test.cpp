#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/sdl_audio_device.h"
#include "engine/core/assets.h"
#include "tests/engine/audio/audio_fixture.h"

namespace {

using engine::AudioSource;
using engine::AudioSystem;
using testing_support::AudioTest;

constexpr int kN = AudioTest::kFramesPerFrame;

/// A device that asks for a fixed surplus over what is due and keeps what it is given.
class RecordingDevice final : public engine::AudioDevice {
public:
    explicit RecordingDevice(int extra) : extra_(extra) {}
    bool silent() const override { return true; }
    int FramesToMix(int due) override {
        dues.push_back(due);
        return due + extra_;
    }
    void Submit(std::span<const float> samples) override { submitted += samples.size(); }

    std::vector<int> dues;
    std::size_t submitted = 0;

private:
    int extra_;
};

using AudioSystemTest = AudioTest;

TEST_F(AudioSystemTest, EachFrameMixesTheRealTimeThatPassed) {
    struct Case {
        double frame_time;
        int frames;
        std::int64_t total;  // frames due over the whole run
    };
    const Case cases[] = {
        {.frame_time = 1.0 / 60, .frames = 60, .total = 44100},
        {.frame_time = 1.0 / 144, .frames = 144, .total = 44100},  // 306.25 a frame, no drift
        {.frame_time = 1.0 / 30, .frames = 3, .total = 4410},
        {.frame_time = 2.0, .frames = 1, .total = 14700},  // a stall counts as 1/3 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_time);
        engine().RunFrames(1);  // the new mixer starts counting from now
        auto device = std::make_unique<RecordingDevice>(0);
        RecordingDevice* raw = device.get();
        AudioSystem mixer({.channels = 1}, std::move(device));
        for (int i = 0; i < c.frames; ++i) {
            engine().manual_clock()->Advance(c.frame_time);
            engine().Frame();
            mixer.Render();
        }
        std::int64_t total = 0;
        for (int due : raw->dues) total += due;
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(raw->submitted, static_cast<std::size_t>(total));
    }
}

TEST_F(AudioSystemTest, VoicesMoveOnByWhatTheDeviceTakes) {
    auto* mixer = engine().AddSystem(std::make_unique<AudioSystem>(
        engine::AudioOptions{.channels = 2}, std::make_unique<RecordingDevice>(100)));
    // The fixture's mixer comes first and is the one sources find; start the voice on the
    // second one directly.
    AudioSource* source = MakeSource("music");
    const auto id = mixer->StartVoice(*source, Ramp("music_home").shared(), 1.0f, false);
    Frames(2);
    ASSERT_NE(mixer->FindVoice(id), nullptr);
    EXPECT_EQ(mixer->FindVoice(id)->position(), 2 * (kN + 100));
    EXPECT_EQ(mixer->last_mix().size(), static_cast<std::size_t>((kN + 100) * 2));  // stereo
}

TEST_F(AudioSystemTest, PlayLogKeepsTheLatestPlaysWithTheirRealTime) {
    AudioSource* source = MakeSource("sound_control");
    engine::Time::set_time_scale(0.5f);  // the log keeps real time, not game time
    const char* names[] = {"bone1", "bone2", "bone3", "ouch1", "ouch2"};
    for (const char* name : names) {
        source->PlayOneShot(Constant(name, 0.1f, 0.01));
        Frames(30);
    }
    ASSERT_EQ(audio().plays().size(), 5u);
    EXPECT_NEAR(audio().plays()[4].real_time, 2.0, 1e-9);

    AudioSystem small({.headless = true, .max_play_records = 3});
    for (const char* name : names)
        small.StartVoice(*source, Constant(name, 0.1f).shared(), 1, true);
    ASSERT_EQ(small.plays().size(), 3u);
    EXPECT_EQ(small.plays().front().clip, "bone3");
    EXPECT_EQ(small.plays().back().clip, "ouch2");
    EXPECT_EQ(small.PlayCount("bone1"), 0);
    EXPECT_EQ(small.PlayCount("ouch1"), 1);
    small.ClearPlays();
    EXPECT_TRUE(small.plays().empty());
}

TEST_F(AudioSystemTest, FinishedVoicesAreFreed) {
    AudioSource* source = MakeSource("sound_control");
    for (int i = 0; i < 50; ++i) {
        source->PlayOneShot(Constant("click", 0.01f, 0.05));
        Frames(1);
    }
    // A click lasts three mixes, the first in the frame it starts: the last two still play.
    EXPECT_EQ(audio().voice_count(), 2);
    Frames(2);
    EXPECT_EQ(audio().voice_count(), 0);
    EXPECT_EQ(audio().PlayCount("click"), 50);
}

TEST_F(AudioSystemTest, ClipsLoadAtTheMixersRate) {
    engine::Assets::ClearCache();
    {
        AudioSystem mixer({.headless = true, .sample_rate = 22050});
        auto clip = engine::Assets::Load<engine::AudioClip>("audio/click.json");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sample_rate(), 22050);
    }
    // Clips loaded now keep their rate; the fixture's mixer (44100 Hz) resamples them.
    AudioSource* source = MakeSource("sound_control");
    engine::PcmBuffer pcm{.sample_rate = 22050, .channels = 1, .samples = std::vector(22050, 0.5f)};
    source->PlayOneShot({"", std::make_shared<const engine::AudioClip>("slow", std::move(pcm))});
    Frames(59);
    EXPECT_EQ(source->voice_count(), 1);
    Frames(1);
    EXPECT_EQ(source->voice_count(), 0);  // one second of clip took one second
    engine::Assets::ClearCache();
}

TEST_F(AudioSystemTest, NoAudioDeviceMeansSilenceAndOneLogLine) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::Log::StartCapture();
    {
        AudioSystem mixer({.headless = false});
        EXPECT_TRUE(mixer.silent());
        mixer.Mix(kN);
        EXPECT_EQ(mixer.last_mix().size(), static_cast<std::size_t>(2 * kN));
    }
    int lines = 0;
    // One line a player reads; the library's own reason goes to the debug log only.
    for (const auto& line : engine::Log::Captured()) {
        if (line.level == engine::LogLevel::Debug) continue;
        ++lines;
        EXPECT_NE(line.text.find("no audio device"), std::string::npos) << line.text;
    }
    EXPECT_EQ(lines, 1);
    if (previous) {
        setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST(SdlAudioDeviceTest, QueueStaysBetweenItsBounds) {
    const engine::SdlAudioDevice::Options options{.sample_rate = 44100,
                                                  .channels = 2,
                                                  .min_queued = 0.05f,
                                                  .target_queued = 0.075f,
                                                  .max_queued = 0.1f};
    struct Case {
        int due, queued, want;
    };
    const Case cases[] = {
        {.due = 735, .queued = 0, .want = 3308},     // start: fill to 75 ms
        {.due = 735, .queued = 2600, .want = 735},   // steady: what is due
        {.due = 735, .queued = 1400, .want = 1908},  // running dry: top up
        {.due = 735, .queued = 4000, .want = 410},   // running over: up to 100 ms
        {.due = 735, .queued = 5000, .want = 0},     // far over: nothing
        {.due = 14700, .queued = 0, .want = 4410},   // after a stall: at most 100 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "due " << c.due << ", queued " << c.queued);
        EXPECT_EQ(engine::SdlAudioDevice::FramesToQueue(c.due, c.queued, options), c.want);
    }
}

}  // namespace
