/*
 * Parses JSON text into a value or a described fault, and offers two helpers for parsed values:
 * one words a value for messages, the other extracts a whole number within a range. During a
 * parse, the library's events pass through CheckedSax, which forwards them to a DOM builder until
 * the depth cap or a parse error makes a callback return false. ParseJsonText then reads the state
 * CheckedSax left behind, picks the fault and makes sure the message names a line and column.
 */
#include "engine/core/json_text.h"

#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// The DOM builder with a depth count and a parse_error that records instead of throwing.
class CheckedSax {
public:
    // The builder fills `root` in place, so `root` has to outlive this object.
    explicit CheckedSax(json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    // Enter runs first, so a container past the cap never reaches the builder, and the false
    // result ends the parse. The end callbacks lower the count again: "[[],[]]" peaks at depth 2,
    // not 3.
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool key(json::string_t& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t offset, const std::string& token, const nlohmann::detail::exception& e) {
        // Only the first error is kept, together with its offset and range flag, so the three
        // always describe the same failure.
        if (error.empty()) {
            error = Strip(e.what());
            // `offset` is just past the offending token: name where it starts.
            error_offset = offset >= token.size() ? offset - token.size() : 0;
            // 406: a number past a double's range.
            range = e.id == 406;
        }
        return false;
    }

    std::string error;
    std::size_t error_offset = 0;
    bool too_deep = false;
    bool range = false;

private:
    bool Enter() {
        // The count rises before the comparison, so exactly kMaxJsonDepth levels are accepted and
        // the next one fails.
        if (++depth_ <= kMaxJsonDepth) return true;
        too_deep = true;
        if (error.empty()) {
            error = "nested more than " + std::to_string(kMaxJsonDepth) + " lists or objects deep";
        }
        return false;
    }
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." reads better
    // without the library's tag.
    // The token the parser quotes may be the whole rest of a file (an unclosed string): a
    // prefix of it is enough.
    static std::string Strip(std::string what) {
        if (!what.empty() && what[0] == '[') {
            const auto close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
        }
        // 15 is the length of "parse error at ". What remains starts with "line ", which
        // ParseJsonText looks for to avoid adding a second position.
        if (what.rfind("parse error at ", 0) == 0) what.erase(0, 15);
        constexpr std::size_t kTokenShown = 40;
        const std::string last = "last read: '";
        if (const auto at = what.find(last); at != std::string::npos) {
            const auto start = at + last.size();
            // The quoted token may itself contain quotes, so the end is sought by the text that
            // follows it, then by the last quote, then by the end of the message. A 100-byte token
            // keeps its first 40 bytes, and the 60 after them become an ellipsis.
            auto end = what.find("'; expected", start);
            if (end == std::string::npos) end = what.rfind('\'');
            if (end == std::string::npos || end < start) end = what.size();
            if (end > start + kTokenShown) what.replace(start + kTokenShown, end - start - kTokenShown, "…");
        }
        return what;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
};

// Line and column of byte `offset`, counted from 1.
std::string Position(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where nesting first passes the cap, skipping strings and comments as the parser does.
std::size_t DeepOffset(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // The byte after a backslash is stepped over, so an escaped quote does not end the
            // string and brackets after it are still ignored.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

JsonParse ParseJsonText(std::string_view text, bool comments) {
    JsonParse result;
    CheckedSax sax(result.value);
    bool ok = false;
    try {
        // `true` makes the parser demand that the whole text is one value, so trailing content is
        // an error.
        ok = json::sax_parse(text, &sax, json::input_format_t::json, true, comments);
    } catch (const std::exception& e) {
        // The builder is told not to throw; anything else (out of memory) is still an error.
        result.error = e.what();
    }
    if (!ok || !sax.error.empty()) {
        // Stopping at the cap records no offset in CheckedSax, so the place is found by scanning
        // the text again.
        if (sax.too_deep) {
            result.error = Position(text, DeepOffset(text)) + ": " + sax.error;
        } else if (!sax.error.empty()) {
            result.error = sax.error;
        } else if (result.error.empty()) {
            result.error = "invalid JSON";
        }
        // The builder may have filled in part of the tree before the stop; callers get null
        // instead of a partial value.
        result.value = nullptr;
        result.fault = sax.too_deep ? JsonFault::Depth
                       : sax.range  ? JsonFault::NumberRange
                                    : JsonFault::Syntax;
    }
    // Overflow errors carry no place of their own.
    if (!result.error.empty() && result.error.find("line ") == std::string::npos) {
        result.error = Position(text, sax.error_offset) + ": " + result.error;
    }
    return result;
}

// Lists and objects are shown by following only the first member at each level: [[1,2],3] gives "a
// list [[1…" when the limit leaves room. Object keys are not shown, and `limit` counts bytes of
// the excerpt, without the words around it.
std::string DescribeJson(const json& value, std::size_t limit) {
    auto prefix = [&](const char* kind, char open) {
        // Only the first few members are written, so a value nested thousands deep costs nothing.
        std::string text(1, open);
        const json* at = &value;
        // The length check bounds the walk as well as the text, since each level adds at least its
        // bracket.
        while (text.size() < limit && (at->is_array() || at->is_object()) && !at->empty()) {
            at = at->is_array() ? &at->front() : &at->begin().value();
            if (at->is_array()) text += '[';
            else if (at->is_object()) text += '{';
            else text += at->is_primitive() ? at->dump() : "";
        }
        if (text.size() > limit) text.resize(limit);
        return std::string(kind) + " " + text + "…";
    };
    switch (value.type()) {
        case json::value_t::array: return value.empty() ? "an empty list" : prefix("a list", '[');
        case json::value_t::object: return value.empty() ? "an empty object" : prefix("an object", '{');
        case json::value_t::string: {
            const auto& s = value.get_ref<const std::string&>();
            return "the text \"" + (s.size() > limit ? s.substr(0, limit) + "…" : s) + "\"";
        }
        case json::value_t::null: return "null";
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        default: return value.dump();
    }
}

bool JsonToInt(const json& value, long long min, long long max, long long& out) {
    // Unsigned has to be tested first, because is_number_integer() is also true for unsigned
    // values, and one above the long long maximum would not survive the conversion.
    if (value.is_number_unsigned()) {
        const auto v = value.get<json::number_unsigned_t>();
        if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<long long>::max())) return false;
        out = static_cast<long long>(v);
    } else if (value.is_number_integer()) {
        out = value.get<json::number_integer_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Floats pass only when they hold a whole number: 5.0 gives 5, while 5.5 is refused. The
        // bounds lie just inside the long long range (about 9.22e18), which keeps the cast below
        // defined.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return false;
        out = static_cast<long long>(d);
    } else {
        return false;
    }
    // `out` is already assigned here, so it can hold an out-of-range number when the result is
    // false; use it only after true. Both bounds are inclusive.
    return out >= min && out <= max;
}

}  // namespace engine
