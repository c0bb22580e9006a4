#pragma once

#include <functional>
#include <string>

namespace engine {

/// Registers a function that puts one piece of process-wide state back to how a fresh process
/// has it, under a unique key (registering the same key again replaces it). Game statics (the
/// `instance` fields, shared records) register theirs with their component registration, so
/// that tests can simulate a new process.
void RegisterStaticReset(const std::string& key, std::function<void()> reset);

/// Resets the engine's own statics (object ids, random seed, log output, the clocks and time
/// scale, the default ease), then runs every registered reset in key order. Call it with no
/// engine alive: object ids start again from 1.
void ResetStatics();

}  // namespace engine
