#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/device.h"

namespace engine {

/// A device whose locale and time zone are set from the command line, everything else asked of
/// the device underneath. With a zone, the local date and time are those of that zone.
class DeviceOverride final : public Device {
public:
    DeviceOverride(std::unique_ptr<Device> inner, std::optional<std::string> locale,
                   std::optional<int> utc_offset_minutes);

    std::string Language() const override;
    std::string Locale() const override;
    PlatformKind Platform() const override { return inner_->Platform(); }
    std::string ProductName() const override { return inner_->ProductName(); }
    std::string Identifier() const override { return inner_->Identifier(); }
    bool OpenUrl(const std::string& url) override { return inner_->OpenUrl(url); }
    LocalDateTime Now() const override;
    bool IsDebugBuild() const override { return inner_->IsDebugBuild(); }

    /// Reads a UTC offset: "+1", "-5", "5:30", "+05:30", "-3:30", "0" (hours, optionally with
    /// minutes), between -14:00 and +14:00. Nothing for anything else.
    static std::optional<int> ParseUtcOffset(const std::string& text);
    /// `time` moved from its own offset to `utc_offset_minutes`.
    static LocalDateTime InZone(const LocalDateTime& time, int utc_offset_minutes);

private:
    std::unique_ptr<Device> inner_;
    std::optional<std::string> locale_;
    std::optional<int> utc_offset_minutes_;
};

}  // namespace engine
