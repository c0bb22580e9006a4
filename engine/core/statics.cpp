/*
 * Keeps reset functions by key and runs them after the engine's own resets, imitating a fresh
 * process.
 */
#include "engine/core/statics.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"

namespace engine {

namespace {
// Created on first use, so registrations made during static initialisation in other files find it
// ready.
std::map<std::string, std::function<void()>>& Resets() {
    static std::map<std::string, std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterStaticReset(const std::string& key, std::function<void()> reset) {
    Resets()[key] = std::move(reset);
}

void ResetStatics() {
    ResetObjectIds();
    Random::Seed(12345);
    Log::SetEnabled(true);
    Time::Reset();
    SetDefaultEase(Ease::OutQuad);
    for (auto& [key, reset] : Resets()) reset();
}

}  // namespace engine
