#pragma once

#include <memory>
#include <string>

namespace engine {

/// A reference to a shared, read-only asset (a data table, a template, a sprite, a clip),
/// written in templates as its path under assets/ ("data/shop_data.json"). Nobody owns a copy.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<const T> asset)
        : path_(std::move(path)), asset_(std::move(asset)) {}

    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::shared_ptr<const T>& shared() const { return asset_; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

private:
    std::string path_;
    std::shared_ptr<const T> asset_;
};

}  // namespace engine
