#include "engine/core/component.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/sequence/sequence_runner.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return game_object_->transform(); }

const std::string& Component::name() const { return game_object_->name(); }

bool Component::CompareTag(const std::string& tag) const { return game_object_->CompareTag(tag); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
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
    // Drop handles of sequences that have ended so the list stays short.
    std::erase_if(sequences_, [](const SequenceHandle& h) { return !h.running(); });
    SequenceHandle handle = runner->Start(this, std::move(sequence));
    if (handle.running()) sequences_.push_back(handle);
    return handle;
}

void Component::StopSequence(SequenceHandle& handle) {
    handle.Stop();
    handle = {};
}

void Component::StopAllSequences() {
    for (auto& handle : sequences_) handle.Stop();
    sequences_.clear();
}

void Component::Fields(FieldVisitor&) {}
void Component::Actions(ActionVisitor&) {}
void Component::Validate(AssetErrors&) const {}

}  // namespace engine
