#include "engine/core/object.h"

namespace engine {

namespace {
ObjectId next_id = 1;
}

Object::Object() : id_(next_id++), control_(std::make_shared<ObjectControl>()) {
    control_->object = this;
}

Object::~Object() { control_->object = nullptr; }

void ResetObjectIds() { next_id = 1; }

}  // namespace engine
