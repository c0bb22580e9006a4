#pragma once

#include <string>
#include <vector>

#include "engine/platform/device.h"

namespace engine {

/// A device whose answers tests set directly; it opens nothing and records every address asked.
class FakeDevice final : public Device {
public:
    /// What `Language` returns.
    std::string language = "en";
    /// What `Locale` returns; empty: the language.
    std::string locale;
    /// What `Platform` returns.
    PlatformKind platform = PlatformKind::Desktop;
    /// What `Now` returns; tests move it by hand.
    LocalDateTime now;
    /// What `IsDebugBuild` returns.
    bool debug_build = false;
    /// What `OpenUrl` returns.
    bool open_url_result = true;
    /// Every address passed to `OpenUrl`, in call order, whatever it returned.
    std::vector<std::string> opened_urls;

    std::string Language() const override { return language; }
    std::string Locale() const override { return locale.empty() ? language : locale; }
    PlatformKind Platform() const override { return platform; }
    std::string ProductName() const override { return "Rideduzu"; }
    std::string Identifier() const override { return "com.rideduzu.game"; }
    bool OpenUrl(const std::string& url) override;
    LocalDateTime Now() const override { return now; }
    bool IsDebugBuild() const override { return debug_build; }
};

}  // namespace engine
