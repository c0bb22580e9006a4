#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;

/// A parameterless event with designer-wired calls (set in templates: target object, component
/// type, action name) and listeners added by code. `RemoveAllListeners` removes only the ones
/// added by code; the wired calls stay, as designers expect.
class Event {
public:
    struct WiredCall {
        Ref<Component> target;
        std::string action;
    };

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    /// Wired calls first, then listeners, each in the order added. Calls whose target has died
    /// are skipped.
    void Invoke() const;

    void AddWiredCall(Component* target, std::string action);
    const std::vector<WiredCall>& wired_calls() const { return wired_; }
    void ClearWiredCalls() { wired_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }

private:
    std::vector<WiredCall> wired_;
    std::vector<std::function<void()>> listeners_;
};

/// Lists the actions a component offers to wired events and to scripts.
class ActionVisitor {
public:
    virtual ~ActionVisitor() = default;
    virtual void operator()(const char* name, const std::function<void()>& action) = 0;
};

/// Runs the action `name` of `component`; false when it has none of that name.
bool InvokeAction(Component* component, const std::string& name);
/// The names of a component's actions, in the order it lists them.
std::vector<std::string> ActionNames(Component* component);

}  // namespace engine
