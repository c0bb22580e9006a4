#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

namespace engine {

class Component;

/// Holds every running sequence and resumes them once per frame, after Update.
class SequenceRunner {
public:
    SequenceRunner();
    ~SequenceRunner();

    /// Registers a sequence owned by `owner` and runs its first step at once.
    SequenceHandle Start(Component* owner, Sequence sequence);
    /// Resumes every sequence whose wait is over; drops finished and stopped ones.
    void Tick();
    /// Stops every sequence that `owner` started.
    void StopOwnedBy(const Component* owner);
    /// Stops and frees everything (engine shutdown).
    void Clear();
    std::size_t running_count() const;

    static SequenceRunner* current();

private:
    struct Entry {
        Ref<Component> owner;
        const Component* owner_key;  // identity, also once the owner has died
        std::unique_ptr<Sequence> sequence;
        std::shared_ptr<SequenceState> state;
    };
    std::vector<std::unique_ptr<Entry>> entries_;
    bool ticking_ = false;
};

}  // namespace engine
