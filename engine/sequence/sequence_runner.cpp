/*
 * Keeps the started sequences in a list, steps each live one once per Tick and then erases those
 * that ended. Stopping a sequence only sets a flag in its shared state; its coroutine frame stays
 * until the sweep at the end of Tick, or until Clear.
 */
#include "engine/sequence/sequence_runner.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

namespace {
SequenceRunner* current_runner = nullptr;
}

SequenceRunner::SequenceRunner() { current_runner = this; }

SequenceRunner::~SequenceRunner() {
    Clear();
    // A runner built later may have taken over the pointer, which must then stay.
    if (current_runner == this) current_runner = nullptr;
}

SequenceRunner* SequenceRunner::current() { return current_runner; }

SequenceHandle SequenceRunner::Start(Component* owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->owner = owner;
    entry->owner_key = owner;
    entry->state = sequence.state();
    entry->sequence = std::make_unique<Sequence>(std::move(sequence));
    // The Entry stays at its address even if the first step starts more sequences and entries_
    // reallocates.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    SequenceHandle handle(raw->state);
    raw->sequence->Step();
    return handle;
}

void SequenceRunner::Tick() {
    ticking_ = true;
    // Sequences started during the tick are appended; their first step has already run.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        // A sequence stopped earlier in this same pass, for example by another one's body, is not
        // resumed again.
        if (entry->state->done || entry->state->stop_requested) continue;
        if (!entry->owner) {
            entry->state->stop_requested = true;
            continue;
        }
        // The body's own errors end it inside the coroutine; a WaitUntil predicate runs out
        // here, and one that throws ends its sequence instead of the frame.
        try {
            entry->sequence->Step();
        } catch (const std::exception& e) {
            Log::Error("sequence stopped by an error in its wait: {}", e.what());
            entry->state->stop_requested = true;
        } catch (...) {
            Log::Error("sequence stopped by an unknown error in its wait");
            entry->state->stop_requested = true;
        }
    }
    ticking_ = false;
    // Erasing waits until the loop is over, as it would shift the indices. It destroys the
    // coroutine frames, which runs the destructors of their locals.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        return e->state->done || e->state->stop_requested || e->sequence->done();
    });
}

void SequenceRunner::StopOwnedBy(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner_key == owner) e->state->stop_requested = true;
    }
}

void SequenceRunner::Clear() {
    // The flags come first so that handles kept elsewhere report the sequences as not running
    // after they are freed.
    for (auto& e : entries_) e->state->stop_requested = true;
    entries_.clear();
}

std::size_t SequenceRunner::running_count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->state->done && !e->state->stop_requested;
    }));
}

}  // namespace engine
