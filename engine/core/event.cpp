/*
 * Runs an event's wired calls and code listeners, each through World::Guard. A wired call keeps
 * its action as text and is resolved when invoked: InvokeAction has the component list its actions
 * to a FindAction, which keeps the match to run after the listing. ActionNames collects names from
 * the same listing.
 */
#include "engine/core/event.h"

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

void Event::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void Event::RemoveAllListeners() { listeners_.clear(); }

void Event::AddWiredCall(Component* target, std::string action) {
    wired_.push_back({target, std::move(action)});
}

void Event::Invoke() const {
    // Copies: a call may change this event (a handler that rewires its own button).
    const auto wired = wired_;
    const auto listeners = listeners_;
    for (const auto& call : wired) {
        // Looked up just before the call, so a target that an earlier call destroyed is skipped
        // too.
        if (Component* target = call.target.get()) {
            World::Guard(target, call.action.c_str(), [&] { InvokeAction(target, call.action); });
        }
    }
    for (const auto& listener : listeners) World::Guard(nullptr, "event listener", listener);
}

namespace {
class FindAction final : public ActionVisitor {
public:
    explicit FindAction(const std::string& name) : name_(name) {}
    void operator()(const char* name, const std::function<void()>& action) override {
        // The first action of that name wins. It is copied because the listed function may be a
        // temporary that is gone once Actions returns.
        if (!found_ && name_ == name) found_ = action;
    }
    std::function<void()> found_;

private:
    // A reference, so the name must outlive the finder.
    const std::string& name_;
};

class ListActions final : public ActionVisitor {
public:
    void operator()(const char* name, const std::function<void()>&) override { names.push_back(name); }
    std::vector<std::string> names;
};
}  // namespace

bool InvokeAction(Component* component, const std::string& name) {
    if (!component) return false;
    FindAction finder(name);
    component->Actions(finder);
    if (!finder.found_) return false;
    finder.found_();
    return true;
}

std::vector<std::string> ActionNames(Component* component) {
    ListActions lister;
    if (component) component->Actions(lister);
    return lister.names;
}

}  // namespace engine
