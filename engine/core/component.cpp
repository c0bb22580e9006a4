/*
 * Connects a component to its owning object, the world, the component heap and the current
 * sequence runner. Name, tag and transform queries go straight to the owning object, so the
 * component must be attached before they are called. Sequences are kept by the runner; the
 * component holds only a flag saying that it may have some there.
 */
#include "engine/core/component.h"

#include "engine/core/component_heap.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/sequence/sequence_runner.h"

namespace engine {

Component::~Component() = default;

void* Component::operator new(std::size_t size) { return ComponentHeap::Allocate(size); }
// The heap picks the free list from `size`, so it must equal the allocated size. The virtual
// destructor ensures this when deleting through a base pointer.
void Component::operator delete(void* pointer, std::size_t size) { ComponentHeap::Free(pointer, size); }
void* Component::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}
void Component::operator delete(void* pointer, std::size_t size, std::align_val_t alignment) {
    ::operator delete(pointer, size, alignment);
}

Transform* Component::transform() const { return game_object_->transform(); }

const std::string& Component::name() const { return game_object_->name(); }

bool Component::CompareTag(const std::string& tag) const { return game_object_->CompareTag(tag); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed when the world is told. An unattached or dead component only
    // stores it.
    if (game_object_ && alive()) game_object_->world_->OnEnabledChanged(this);
}

bool Component::is_active_and_enabled() const {
    return enabled_ && game_object_ && game_object_->active_in_hierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!is_active_and_enabled() || !alive()) {
        Log::Error("{} on '{}' is inactive: its sequence was not started", TypeName(), name());
        return {};
    }
    SequenceRunner* runner = SequenceRunner::current();
    if (!runner) return {};
    // Set before Start because the first step runs at once and may call StopAllSequences, which
    // returns early while the flag is false.
    has_sequences_ = true;
    return runner->Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    handle.Stop();
    handle = {};
}

void Component::StopAllSequences() {
    if (!has_sequences_) return;
    has_sequences_ = false;
    if (SequenceRunner* runner = SequenceRunner::current()) runner->StopOwnedBy(this);
}

void Component::Fields(FieldVisitor&) {}
void Component::Actions(ActionVisitor&) {}
void Component::Validate(AssetErrors&) const {}

}  // namespace engine
