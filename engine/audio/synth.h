#pragma once

// Sound clips are synthesised at start-up from small JSON recipes in assets/audio/, so the
// game ships no recorded sound; a WAV file of the same name replaces a recipe
// (assets/audio/bone1.wav is used instead of bone1.json). assets/audio/README.md has examples.
//
// A clip recipe:
//   duration  seconds (required, except for music, whose length comes from its bars)
//   gain      the peak level the finished mix is normalised to, 0 < gain <= 1 (default 1).
//             Layer gains only set the balance inside a clip; this sets its loudness.
//   seed      whole number seeding the noise (default: a hash of the file name); the same
//             recipe always gives the same samples
//   layers    list of layers, mixed together
//   sequence  music only: see below
//
// A layer (source → distortion → filters → envelope × gain, placed at start):
//   source     "sine", "square", "saw", "triangle", "noise" (white) or "pink" (required)
//   freq       Hz or a pitch name ("A4", "F#3", "Bb2"; "C4" is middle C); required for the
//              pitched sources
//   freqs      instead of freq: a list of them, one oscillator each (a chord, sharing gain)
//   freq_end   Hz or pitch the frequency sweeps to, exponentially (one freq only)
//   sweep_time seconds the sweep takes, after which the pitch stays at freq_end
//              (default: the layer's length)
//   detune     cents added to every oscillator (default 0)
//   duty       square only: the high fraction of a period, 0.01..0.99 (default 0.5)
//   start      seconds from the clip's start (default 0)
//   length     seconds (default: until the clip ends); a layer must end within the clip
//   attack     seconds of linear rise from 0 (default 0.001)
//   decay      seconds of linear fall from 1 to sustain (default 0)
//   sustain    level held after the decay, 0..1 (default 1)
//   decay_time instead of decay/sustain: exponential fall with this time constant (seconds;
//              the level is 1/e after decay_time) — the natural shape of hits and cracks
//   release    seconds of linear fade to 0 at the end of the layer's length (default 0.005)
//   filter     an object, or a list of them applied in order:
//                type        "lowpass", "highpass" or "bandpass" (0 dB at the centre)
//                cutoff      Hz (the centre of a bandpass)
//                cutoff_end  Hz the cutoff sweeps to, exponentially
//                sweep_time  seconds the cutoff sweep takes (default: the layer's length)
//                q           resonance, 0.1..50 (default 0.707; a bandpass's width is
//                            about cutoff / q)
//   distortion tanh drive, 0 = clean (default 0); 2..5 is warm, 10 and more is harsh
//   gain       the layer's level in the mix (default 1)
//   pan        -1..1; accepted for stereo mixes, ignored while clips are mono
//
// A music loop replaces duration with a sequence; the clip is a whole number of bars long
// and every note or hit that runs past the end continues at the start, so it loops without
// a seam. Its "layers", if any, wrap the same way.
//   sequence.tempo          beats per minute (required)
//   sequence.beats_per_bar  default 4
//   sequence.bars           whole bars (required)
//   sequence.instruments    optional object of named instruments, each a layer template or
//                           a list of them, for tracks to refer to by name
//   sequence.tracks         list of tracks, each:
//     instrument      a name from instruments, or a layer template (or list of them)
//     gain            the track's level (default 1)
//     notes           melodic track: a list of [pitch, beat, length] or
//                     [pitch, beat, length, velocity] (or objects with those keys); pitch is a
//                     name, a MIDI number or a list of them (a chord); beat and length in
//                     beats. The template gives no freq, start or length: the note does.
//     loop_beats      notes repeat every this many beats to fill the sequence (default: the
//                     whole sequence; must divide it)
//     pattern         drum track: one character per step, "x" a hit, "1".."9" a hit at n/9,
//                     "." a rest, spaces and "|" ignored; it repeats to fill the sequence
//                     (its step count must divide the sequence's). The template gives its own
//                     pitch (a kick is a sine sweeping down) and, optionally, start (offset
//                     from the step) and length (default one step).
//     steps_per_beat  pattern steps per beat (default 4: sixteenth notes in 4/4)

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/pcm_buffer.h"
#include "engine/core/asset_errors.h"

namespace engine {

/// Synthesises a recipe into a mono buffer of round(duration × `sample_rate`) samples whose
/// peak is the recipe's gain. Errors name the field ("layers[2].filter.cutoff: expected a
/// number") and leave the buffer empty. `default_seed` seeds the noise when the recipe gives
/// no "seed". Pure: the same arguments always give the same samples.
PcmBuffer Synthesize(const nlohmann::json& recipe, int sample_rate, AssetErrors& errors,
                     std::uint32_t default_seed = 1);

/// Loads the clip of an asset path ("audio/bone1.json"): the WAV file of the same name when
/// there is one ("audio/bone1.wav"), else the synthesised recipe, seeded from the file name
/// when it gives no seed. A WAV that cannot be read is reported and the recipe used instead.
/// Errors are prefixed with the file; the buffer is empty when there is no clip to give.
/// Called at start-up: in an optimised build a one-shot takes up to about 15 ms and a 14 s
/// music loop about 60 ms (a debug build is several times slower).
PcmBuffer LoadClipAsset(const std::string& asset_path, int sample_rate, AssetErrors& errors);

}  // namespace engine
