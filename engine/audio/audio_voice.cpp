/*
 * Adds one clip's samples into a caller's mix buffer and keeps the playback position between
 * calls. Mix takes one of three paths: a gain of 0 only moves the position, equal rates at a
 * whole-frame position go to MixSameRate, and the rest is interpolated frame by frame through
 * Sample and Advance. The position is counted in clip frames; MixSameRate and Advance both write
 * it and set finished_ when a non-looping clip ends. After that Mix returns without touching the
 * buffer.
 */
#include "engine/audio/audio_voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioVoice::AudioVoice(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    // A null or empty clip starts out finished, so Mix returns before it dereferences clip_ or
    // wraps around a length of 0.
    finished_ = !clip_ || clip_->frames() == 0;
}

double AudioVoice::time() const {
    return clip_->sample_rate() > 0 ? position_ / clip_->sample_rate() : 0.0;
}

float AudioVoice::Sample(std::int64_t frame, int channel, bool loop) const {
    const PcmBuffer& pcm = clip_->pcm();
    const std::int64_t length = pcm.frames();
    // Mix keeps position_ below the length, so only its lookup of index + 1 gets here.
    if (frame >= length) {
        // Interpolating past the last frame: a loop continues with its start, an end holds.
        frame = loop ? frame % length : length - 1;
    }
    return pcm.samples[static_cast<std::size_t>(frame * pcm.channels + channel)];
}

void AudioVoice::MixSameRate(std::span<float> out, int frames, int channels, float gain,
                              bool loop) {
    // Clip frames map one to one onto mix frames: copy runs up to the clip's end at a time.
    const PcmBuffer& pcm = clip_->pcm();
    const int length = pcm.frames();
    const int clip_channels = pcm.channels;
    const float* samples = pcm.samples.data();
    auto index = static_cast<int>(position_);
    int f = 0;
    while (f < frames) {
        // For a 100-frame clip at index 90 and 64 frames wanted, the first run is 10; a loop then
        // wraps to 0 and copies the other 54.
        const int run = std::min(frames - f, length - index);
        const float* in = samples + static_cast<std::size_t>(index) * clip_channels;
        float* o = out.data() + static_cast<std::size_t>(f) * channels;
        if (clip_channels == 1) {
            if (channels == 1) {
                for (int i = 0; i < run; ++i) o[i] += in[i] * gain;
            } else {
                for (int i = 0; i < run; ++i) {
                    const float s = in[i] * gain;
                    o[2 * i] += s;
                    o[2 * i + 1] += s;
                }
            }
        } else if (channels == 1) {
            for (int i = 0; i < run; ++i) o[i] += (in[2 * i] + in[2 * i + 1]) * 0.5f * gain;
        } else {
            for (int i = 0; i < 2 * run; ++i) o[i] += in[i] * gain;
        }
        f += run;
        index += run;
        if (index >= length) {
            if (!loop) {
                position_ = length;
                finished_ = true;
                return;
            }
            index = 0;
        }
    }
    position_ = index;
}

bool AudioVoice::Advance(double step, bool loop) {
    const double length = clip_->frames();
    position_ += step;
    if (position_ < length) return true;
    if (!loop) {
        position_ = length;
        finished_ = true;
        return false;
    }
    // One step can span several loops when a silent voice moves a whole block: position 1000 in a
    // 300-frame clip becomes 100.
    position_ = std::fmod(position_, length);
    return true;
}

void AudioVoice::Mix(std::span<float> out, int frames, int channels, int sample_rate, float gain,
                     bool loop) {
    if (finished_ || frames <= 0 || sample_rate <= 0) return;
    // Clips are made at the mixing rate; another rate (a clip cached before the mixer chose
    // its rate) is resampled linearly.
    const double step = static_cast<double>(clip_->sample_rate()) / sample_rate;
    if (gain == 0) {
        Advance(step * frames, loop);
        return;
    }
    const int clip_channels = clip_->channels();
    // Equal rates are not enough: a fractional position left by earlier resampling must still be
    // interpolated.
    if (step == 1.0 && position_ == std::floor(position_)) {
        MixSameRate(out, frames, channels, gain, loop);
        return;
    }
    for (int f = 0; f < frames; ++f) {
        const auto index = static_cast<std::int64_t>(position_);
        const auto frac = static_cast<float>(position_ - static_cast<double>(index));
        float* frame_out = &out[static_cast<std::size_t>(f * channels)];
        auto at = [&](int channel) {
            const float a = Sample(index, channel, loop);
            if (frac == 0) return a;
            return a + (Sample(index + 1, channel, loop) - a) * frac;
        };
        if (clip_channels == 1) {
            const float s = at(0) * gain;
            for (int c = 0; c < channels; ++c) frame_out[c] += s;
        } else if (channels == 1) {
            frame_out[0] += (at(0) + at(1)) * 0.5f * gain;
        } else {
            frame_out[0] += at(0) * gain;
            frame_out[1] += at(1) * gain;
        }
        // When the clip ends here, the remaining output frames keep what they already held.
        if (!Advance(step, loop)) return;
    }
}

}  // namespace engine
