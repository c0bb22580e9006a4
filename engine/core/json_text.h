#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// How deeply arrays and objects may nest in any JSON the game reads. The deepest shipped file
/// nests about 22 levels; far deeper input is refused before anything recurses over it.
inline constexpr int kMaxJsonDepth = 128;

/// What was wrong with refused JSON text.
enum class JsonFault { None, Syntax, NumberRange, Depth };

/// The outcome of ParseJsonText: `value` when `error` is empty.
struct JsonParse {
    nlohmann::json value;
    JsonFault fault = JsonFault::None;
    /// Empty on success, else one line: "line 3, column 7: number overflow parsing '1e400'".
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses JSON text without ever throwing: syntax errors, numbers past a double's range and
/// nesting deeper than kMaxJsonDepth all come back as `error` with the line and column.
/// `comments` allows // and /* */ comments (asset files).
JsonParse ParseJsonText(std::string_view text, bool comments = true);

/// A short description of a value for error messages: its type and at most `limit`
/// characters of its text ("a list [[[[…", "the text \"abc\"", "5"). Never walks a whole
/// deeply nested value.
std::string DescribeJson(const nlohmann::json& value, std::size_t limit = 40);

/// The value as a whole number of the given range, when it is one (7 and 7.0 both are; 7.5,
/// 1e30 and "7" are not).
bool JsonToInt(const nlohmann::json& value, long long min, long long max, long long& out);

}  // namespace engine
