#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/key_value_store.h"

namespace engine {

/// A key-value store held in memory, with the same rules as the saved store; for tests and
/// headless runs that must not touch the user's data.
class MemoryStore final : public KeyValueStore {
public:
    int GetInt(const std::string& key, int default_value) const override;
    IntLookup LookupInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& default_value) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::vector<Entry> Entries() const override;

private:
    // std::string orders keys bytewise, as SQLite's BINARY collation does, so both stores list
    // entries in the same order.
    std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace engine
