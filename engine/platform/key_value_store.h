#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The game's persistent key-value store: integers and strings by text key, with a caller's
/// default for a missing key. A key holds one value; a value of the other kind reads as
/// missing. Every set is written through at once.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(const std::string& key, int default_value) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& default_value) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    /// What a key holds, for a reader that must tell a missing value from one it cannot use.
    struct IntLookup {
        enum class Kind { Missing, Int, Other };
        Kind kind = Kind::Missing;
        int value = 0;
        /// Other: the stored value as text (a string, or a number outside int's range).
        std::string text;
    };
    /// Missing, the int stored under `key`, or Other for any other value.
    virtual IntLookup LookupInt(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    /// One stored entry, for dumps and tools.
    struct Entry {
        std::string key;
        std::optional<int> int_value = std::nullopt;
        std::optional<std::string> string_value = std::nullopt;
    };
    /// Every entry, sorted by key.
    virtual std::vector<Entry> Entries() const = 0;
};

}  // namespace engine
