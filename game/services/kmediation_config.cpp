/*
 * Keeps the ad settings in one static record and mirrors it to a JSON file. Reading parses into a
 * local record and replaces the shared one only when every field fits; on failure the shared
 * record falls back to defaults, so no half-read settings are left. Each setter goes through
 * ReadForUpdate, changes its part of the record and writes the whole of it back. The getters
 * return what is in memory without touching the file, so ReadConfig has to run before they can
 * give the file's values.
 */
#include "game/services/kmediation_config.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace game {

namespace {

// Reads `key` of `object` into `out` when it is there; a value of the wrong type is a field
// error. Returns false with the field's name in `bad_field`.
template <class T>
bool ReadField(const nlohmann::json& object, const char* key, const std::string& prefix, T& out,
               std::string& bad_field) {
    // An absent key is not an error: out keeps the value it had, so a file without
    // "kmediationVersion" yields the default "v2.6".
    auto it = object.find(key);
    if (it == object.end()) return true;
    // Only bool and std::string fields fit here, as anything other than bool is tested as a
    // string. A JSON null is neither, so it counts as a wrong type and not as absent.
    const bool ok = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
    if (!ok) {
        bad_field = prefix + key;
        return false;
    }
    out = it->template get<T>();
    return true;
}

// Stops at the first field that does not fit, with config already partly filled, so the caller
// must discard it on false. Keys not named here are ignored, and since ToJson writes only the
// known ones, they are gone after the next write.
bool Parse(const nlohmann::json& json, mediation_config& config, std::string& bad_field) {
    if (!json.is_object()) {
        bad_field = "(top level)";
        return false;
    }
    if (!ReadField(json, "kmediationVersion", "", config.kmediationVersion, bad_field)) return false;
    if (!ReadField(json, "enableLogData4Game", "", config.enableLogData4Game, bad_field)) return false;
    if (auto it = json.find("ironsource"); it != json.end()) {
        if (!it->is_object()) {
            bad_field = "ironsource";
            return false;
        }
        ironsource_config& i = config.ironsource;
        if (!ReadField(*it, "ironsource_key_android", "ironsource.", i.ironsource_key_android, bad_field) ||
            !ReadField(*it, "ironsource_key_ios", "ironsource.", i.ironsource_key_ios, bad_field))
            return false;
    }
    if (auto it = json.find("max"); it != json.end()) {
        if (!it->is_object()) {
            bad_field = "max";
            return false;
        }
        max_config& m = config.max;
        // Prefixes the reported name, so a number under "SdkKey" is logged as field 'max.SdkKey'.
        const std::string p = "max.";
        if (!ReadField(*it, "SdkKey", p, m.SdkKey, bad_field) ||
            !ReadField(*it, "InterstitialAdUnitId", p, m.InterstitialAdUnitId, bad_field) ||
            !ReadField(*it, "RewardedAdUnitId", p, m.RewardedAdUnitId, bad_field) ||
            !ReadField(*it, "RewardedInterstitialAdUnitId", p, m.RewardedInterstitialAdUnitId, bad_field) ||
            !ReadField(*it, "BannerAdUnitId", p, m.BannerAdUnitId, bad_field) ||
            !ReadField(*it, "MRecAdUnitId", p, m.MRecAdUnitId, bad_field))
            return false;
    }
    return true;
}

}  // namespace

// Worked out on every call, so a new override takes effect at the next read or write. The override
// is the full path of the file, not a folder: kFileName is not appended to it.
std::filesystem::path KMediation_Config::Path() {
    return path_override.empty() ? engine::Assets::root() / kFileName : path_override;
}

std::string KMediation_Config::ToJson(const mediation_config& c) {
    // The ordered type keeps the keys in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json json;
    json["kmediationVersion"] = c.kmediationVersion;
    json["enableLogData4Game"] = c.enableLogData4Game;
    // A list made up only of pairs that start with a string becomes a JSON object, not an array.
    json["ironsource"] = {{"ironsource_key_android", c.ironsource.ironsource_key_android},
                          {"ironsource_key_ios", c.ironsource.ironsource_key_ios}};
    json["max"] = {{"SdkKey", c.max.SdkKey},
                   {"InterstitialAdUnitId", c.max.InterstitialAdUnitId},
                   {"RewardedAdUnitId", c.max.RewardedAdUnitId},
                   {"RewardedInterstitialAdUnitId", c.max.RewardedInterstitialAdUnitId},
                   {"BannerAdUnitId", c.max.BannerAdUnitId},
                   {"MRecAdUnitId", c.max.MRecAdUnitId}};
    return json.dump();
}

bool KMediation_Config::ReadConfig() {
    const std::filesystem::path path = Path();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _config = mediation_config{};
        engine::Log::Error("{}: the ad settings file is missing; ads are off", path.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    // A file of nothing but blanks counts as empty. It is caught before parsing, which would
    // reject it as invalid JSON and turn ads off.
    if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
        _config = mediation_config{};
        // The result is not passed on: if the write fails, WriteConfig logs it and the defaults in
        // memory still count as read.
        WriteConfig();
        return true;
    }
    // Parse errors are reported by position only: the library's message quotes the text it
    // read, which may be part of the key.
    nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
    mediation_config parsed;
    std::string bad_field;
    // With exceptions turned off, the parser signals bad text by returning a discarded value,
    // which must be tested before Parse looks at it.
    if (json.is_discarded()) {
        _config = mediation_config{};
        engine::Log::Error("{}: not valid JSON; ads are off", path.string());
        return false;
    }
    if (!Parse(json, parsed, bad_field)) {
        _config = mediation_config{};
        engine::Log::Error("{}: field '{}' has the wrong type; ads are off", path.string(), bad_field);
        return false;
    }
    _config = parsed;
    return true;
}

bool KMediation_Config::WriteConfig() {
    const std::filesystem::path path = Path();
    std::error_code ec;
    // The error code is not examined here, because a folder that could not be made shows up just
    // below, when the temporary file fails to open.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Placed beside the target, so that the rename stays within one folder and swaps the file in a
    // single step.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson(_config);
        // Flushed before the test, because a full disk may show only once the buffered text is
        // really written out.
        out.flush();
        if (!out) {
            engine::Log::Error("{}: the ad settings could not be written", path.string());
            return false;
        }
    }
    // Runs after the inner block has closed the stream, since some platforms refuse to rename an
    // open file. If an earlier step failed, the old settings file is still untouched.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::Error("{}: the ad settings could not be written", path.string());
        return false;
    }
    return true;
}

bool KMediation_Config::ValidateConfig() { return ReadConfig(); }

namespace {
// A setter changes a readable file, or makes a missing one; it never replaces a file it could
// not read, so a hand-edited file with a typo is not thrown away.
bool ReadForUpdate() {
    std::error_code ec;
    const bool exists = std::filesystem::exists(KMediation_Config::Path(), ec);
    // ReadConfig runs in both cases and resets the record when it fails. For a missing file the
    // setter therefore starts from defaults: SetLogData4Game(true) creates a file with version
    // "v2.6", logging on and blank ids. For a malformed file the answer is false and the setter
    // leaves it alone.
    return KMediation_Config::ReadConfig() || !exists;
}
}  // namespace

// A fixed answer, independent of the record and of any ironsource keys in the file.
std::string KMediation_Config::GetIronsourceVersion() { return "none"; }
ironsource_config KMediation_Config::GetIronsourceConfig() { return _config.ironsource; }
max_config KMediation_Config::GetMaxConfig() { return _config.max; }

// The file is read again first, so changes made directly to _config and not yet written are lost
// here, as in the other setters. If the write fails, the new value stays in memory only, with a
// log line and no result for the caller.
void KMediation_Config::SetLogData4Game(bool enable) {
    if (!ReadForUpdate()) return;
    _config.enableLogData4Game = enable;
    WriteConfig();
}
void KMediation_Config::SetIronsourceConfig(const ironsource_config& ironsource) {
    if (!ReadForUpdate()) return;
    _config.ironsource = ironsource;
    WriteConfig();
}
void KMediation_Config::SetMaxConfig(const max_config& max) {
    if (!ReadForUpdate()) return;
    _config.max = max;
    WriteConfig();
}
void KMediation_Config::SetSdkVersion(const std::string& version) {
    if (!ReadForUpdate()) return;
    _config.kmediationVersion = version;
    WriteConfig();
}
void KMediation_Config::ConfigIronsource(const std::string& ironsource_key_android,
                                         const std::string& ironsource_key_ios) {
    SetIronsourceConfig({ironsource_key_android, ironsource_key_ios});
}
void KMediation_Config::ConfigMAX(const std::string& SdkKey, const std::string& InterstitialAdUnitId,
                                  const std::string& RewardedAdUnitId,
                                  const std::string& RewardedInterstitialAdUnitId,
                                  const std::string& BannerAdUnitId, const std::string& MRecAdUnitId) {
    // Filled by position, so the order must match the declaration of max_config. All six are
    // strings, and the compiler would not notice two of them swapped.
    SetMaxConfig({SdkKey, InterstitialAdUnitId, RewardedAdUnitId, RewardedInterstitialAdUnitId,
                  BannerAdUnitId, MRecAdUnitId});
}

}  // namespace game
