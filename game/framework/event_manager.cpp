/*
 * Stores handlers by key, then by listener, and delivers a message by walking that store in order.
 * ListenHandlers and RemoveHandlers pass a class's whole list through Listen and Remove. Their
 * calls must pair up, because the store holds raw listener pointers and a second ListenHandlers
 * makes each handler run twice per message.
 */
#include "game/framework/event_manager.h"

#include <algorithm>

namespace game {

void EventManager::Listen(EventKey key, EventTarget* target, EventMethod method) {
    TargetMethods& targets = dic[key];
    auto it = std::find_if(targets.begin(), targets.end(),
                           [target](const auto& entry) { return entry.first == target; });
    if (it == targets.end()) {
        targets.emplace_back(target, MethodList{});
        // Growing the vector may move its entries, so the iterator is taken afresh.
        it = targets.end() - 1;
    }
    it->second.push_back(std::move(method));
}

void EventManager::Remove(EventKey key, EventTarget* target, const EventMethod& method) {
    auto by_key = dic.find(key);
    if (by_key == dic.end()) return;
    TargetMethods& targets = by_key->second;
    auto it = std::find_if(targets.begin(), targets.end(),
                           [target](const auto& entry) { return entry.first == target; });
    if (it == targets.end()) return;
    MethodList& methods = it->second;
    auto m = std::find(methods.begin(), methods.end(), method);
    // The listener's entry stays even when its list is empty, so it keeps its place in the
    // delivery order if it listens again.
    if (m != methods.end()) methods.erase(m);
}

void EventManager::Push(EventKey key, const EventArgs& datas) {
    auto by_key = dic.find(key);
    if (by_key == dic.end()) return;
    // Walk by index and copy each entry before the call: a handler may listen or remove, which
    // moves the vectors underneath.
    TargetMethods& targets = by_key->second;
    // Sizes are read again on each pass, so a handler added under this key during delivery can
    // still get this message. Adding other keys leaves the reference valid, since map nodes do not
    // move.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = 0; j < targets[i].second.size(); ++j) {
            EventTarget* target = targets[i].first;
            const EventMethod method = targets[i].second[j];
            method.Invoke(target, datas);
        }
    }
}

void ListenHandlers(EventTarget* target, const EventHandlerList& handlers) {
    if (handlers.empty()) return;
    EventManager* manager = EventManager::Instance();
    for (const EventHandler& h : handlers) manager->Listen(h.key, target, h.method);
}

void RemoveHandlers(EventTarget* target, const EventHandlerList& handlers) {
    if (handlers.empty() || !EventManager::instance) return;
    for (const EventHandler& h : handlers) EventManager::instance->Remove(h.key, target, h.method);
}

}  // namespace game
