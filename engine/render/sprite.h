#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/math.h"
#include "engine/render/render_device.h"
#include "engine/render/sdl_handles.h"

namespace engine {

/// A piece of art: an SVG (or PNG) file under assets/art/. Written in templates as its asset
/// path ("art/ui/coin.svg"). It keeps the file's bytes and is rasterised by the SpriteCache at
/// the size it is drawn, so it needs no renderer to load.
///
/// An optional side file next to it ("art/ui/panel.svg.json") sets
///   { "pixels_per_unit": 100, "border": [left, top, right, bottom] }
/// `border` (native pixels) makes the sprite a 9-slice panel for the UI.
class Sprite {
public:
    /// Reads an asset; null with an error naming the file when it is missing or unreadable.
    static std::shared_ptr<const Sprite> Load(const std::string& path, AssetErrors& errors);
    /// On: every SVG is decoded when loaded, so a broken file is reported then (asset
    /// validation). Off (the default): an SVG's size comes from its header and it is decoded
    /// when first drawn.
    static void SetCheckOnLoad(bool check);
    /// A sprite from file contents (`path` only names it; its extension picks SVG or PNG).
    static std::shared_ptr<const Sprite> FromData(const std::string& path, std::string bytes,
                                                  AssetErrors& errors);

    const std::string& path() const { return path_; }
    /// Unique per loaded sprite; the raster cache keys on it.
    std::uint64_t id() const { return id_; }
    /// True for SVG art (rasterised at any size); false for a bitmap.
    bool vector() const { return vector_; }
    /// Native size in pixels (an SVG's width and height).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Native pixels per world unit; a sprite of 100 px is 1 unit wide at the default.
    float pixels_per_unit() const { return pixels_per_unit_; }
    /// Size in world units at scale 1.
    Vec2 world_size() const;
    /// 9-slice insets in native pixels (all zero: not sliced).
    const Borders& border() const { return border_; }
    bool sliced() const;

    /// A new surface of the art at `width` x `height` pixels (bitmaps come at native size).
    /// Null (and a log line) when the data cannot be decoded.
    SurfacePtr Rasterise(int width, int height) const;

private:
    Sprite() = default;
    std::string path_;
    std::string bytes_;
    std::uint64_t id_ = 0;
    bool vector_ = true;
    int width_ = 0;
    int height_ = 0;
    float pixels_per_unit_ = 100;
    Borders border_;
};

/// Registers the Sprite loader with Assets (RegisterRenderComponents calls it).
void RegisterSpriteLoader();

}  // namespace engine
