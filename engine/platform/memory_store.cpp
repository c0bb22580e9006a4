/*
 * Keeps integers and strings under text keys in one ordered map, for the life of the object. A
 * value remembers which of the two types it was stored as, and reads depend on that type without
 * converting.
 */
#include "engine/platform/memory_store.h"

namespace engine {

int MemoryStore::GetInt(const std::string& key, int default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    // The string "12" is not parsed as a number: the caller gets the default, although HasKey is
    // true.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : default_value;
}

KeyValueStore::IntLookup MemoryStore::LookupInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (const int* value = std::get_if<int>(&it->second)) return {.kind = IntLookup::Kind::Int, .value = *value, .text = {}};
    // Unlike GetInt, this reports a string as such and hands over its text.
    return {.kind = IntLookup::Kind::Other, .value = 0, .text = std::get<std::string>(it->second)};
}

void MemoryStore::SetInt(const std::string& key, int value) {
    // Replaces a string stored under the same key, type included.
    values_[key] = value;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : default_value;
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

bool MemoryStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

void MemoryStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}

// Copies the contents in key order, filling either int_value or string_value to match the stored
// type.
std::vector<KeyValueStore::Entry> MemoryStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry{.key = key};
        if (const int* i = std::get_if<int>(&value)) {
            entry.int_value = *i;
        } else {
            entry.string_value = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace engine
