#pragma once

#include <functional>

#include "engine/sequence/sequence.h"
#include "engine/sequence/step_chain.h"

namespace engine {

class Component;

/// Writes the steps of a pooled StepChain and starts it:
///
///   MonobehaviourExtend::StartChain(this)
///       .Call([] { Log::Info("1"); })
///       .Wait(1)
///       .Call([] { Log::Info("end"); });
///
/// The chain starts when `Play` is called or, without it, when the builder goes away (at the
/// end of the statement above), so its first steps run in the same frame. Steps up to the
/// first wait run at once.
class ChainBuilder {
public:
    /// Binds a chain taken from the shared pool to `owner` (null: the steps never run).
    explicit ChainBuilder(Component* owner);
    ChainBuilder(const ChainBuilder&) = delete;
    ChainBuilder& operator=(const ChainBuilder&) = delete;
    ChainBuilder(ChainBuilder&& other) noexcept;
    ChainBuilder& operator=(ChainBuilder&&) = delete;
    /// Plays the chain when it has not been played.
    ~ChainBuilder();

    /// A step that calls `call`.
    ChainBuilder& Call(std::function<void()> call);
    /// A step that waits `seconds` of game time (slow motion stretches it, time scale 0 holds it).
    ChainBuilder& Wait(float seconds);
    /// A step that waits `seconds` of real time.
    ChainBuilder& WaitRealtime(float seconds);
    /// A step that waits until the next frame.
    ChainBuilder& WaitFrame();

    /// Starts the chain on its owner's sequences; the handle stops it. A second call, or a
    /// call for an owner that is gone or inactive, starts nothing (the chain goes back to the
    /// pool) and returns an empty handle.
    SequenceHandle Play();

private:
    ChainBuilder& Add(StepChain::StepKind kind, std::function<void()> call, float seconds,
                      TimeKind clock);

    StepChain* chain_ = nullptr;
};

}  // namespace engine
