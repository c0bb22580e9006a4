#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/engine.h"

namespace fuzzing {

/// The headless game engine every engine-using target shares: built on first use over the
/// shipped assets (RIDEDUZU_ASSETS, else the source tree's assets/), with a memory store, a
/// fake device, no drawing and the log silenced (a fuzzer makes millions of error lines).
engine::Engine& GameEngine();

/// Silences the log and points the assets at the shipped folder; for targets without an engine.
void QuietSetup();

/// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing

/// The libFuzzer entry point each target defines; the replay driver calls it too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
