#pragma once

#include <filesystem>
#include <string>

namespace game {

/// Keys of a second ad network the settings file has room for; the game never uses them.
struct ironsource_config {
    std::string ironsource_key_android;
    std::string ironsource_key_ios;
};

/// The mediation SDK's key and ad-unit ids: per-build settings, never built into the code,
/// never logged, never shown.
struct max_config {
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string RewardedInterstitialAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
};

/// The whole settings record, stored as compact JSON with exactly these key names.
struct mediation_config {
    std::string kmediationVersion = "v2.6";
    bool enableLogData4Game = false;
    ironsource_config ironsource;
    max_config max;
};

/// The ad layer's settings file, "korvel_mediation_config.txt" in the assets folder (each
/// build brings its own). Reads and writes the whole record; every setter reads the file,
/// changes the record and writes it back.
class KMediation_Config {
public:
    static constexpr const char* kFileName = "korvel_mediation_config.txt";

    /// The record as last read or set.
    static inline mediation_config _config;
    /// Where the file lives; empty means the assets folder / kFileName. Tests point it elsewhere.
    static inline std::filesystem::path path_override;
    static std::filesystem::path Path();

    /// Loads the whole file into `_config`. An empty file gives a fresh default record, written
    /// back at once. A missing or malformed file, or a field of the wrong type, is reported in
    /// one log line naming the file and the field (never a value), and leaves the default
    /// record. Returns true when the file was read as it is.
    static bool ReadConfig();
    /// Replaces the file with the compact JSON of `_config`, creating its folder when missing;
    /// written to a temporary file first, so a kill never leaves half a file.
    static bool WriteConfig();
    /// The same as ReadConfig.
    static bool ValidateConfig();

    static std::string GetIronsourceVersion();
    static ironsource_config GetIronsourceConfig();
    static max_config GetMaxConfig();
    static void SetLogData4Game(bool enable);
    static void SetIronsourceConfig(const ironsource_config& ironsource);
    static void SetMaxConfig(const max_config& max);
    static void SetSdkVersion(const std::string& version);
    static void ConfigIronsource(const std::string& ironsource_key_android, const std::string& ironsource_key_ios);
    static void ConfigMAX(const std::string& SdkKey, const std::string& InterstitialAdUnitId,
                          const std::string& RewardedAdUnitId, const std::string& RewardedInterstitialAdUnitId,
                          const std::string& BannerAdUnitId, const std::string& MRecAdUnitId);

    /// The record as compact JSON (key order: as declared).
    static std::string ToJson(const mediation_config& config);
};

}  // namespace game
