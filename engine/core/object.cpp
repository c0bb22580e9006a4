#include "engine/core/object.h"

namespace engine {

namespace {
ObjectId next_id = 1;
}

Object::Object() : id_(next_id++), control_(new ObjectControl{}) { control_->object = this; }

Object::~Object() {
    control_->object = nullptr;
    detail::Release(control_);
}

namespace detail {
// Out of line: the last release is rare, and keeping the delete out of every inlined handle
// destructor keeps them small.
void DeleteControl(ObjectControl* control) { delete control; }
}  // namespace detail

void ResetObjectIds() { next_id = 1; }

}  // namespace engine
