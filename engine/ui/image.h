#pragma once

#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/enum_names.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// How an Image fills its rectangle.
enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // 9-slice: the sprite's border keeps its size, edges and centre stretch
    Filled,  // a part of the sprite, by `fill_method` and `fill_amount`
};

/// Which part a Filled image shows.
enum class FillMethod {
    Horizontal,  // from the left or right edge
    Vertical,    // from the bottom or top edge
    Radial360,   // a sector swept around the centre from `fill_origin`
};

/// Where a fill starts: Left / Right for Horizontal, Bottom / Top for Vertical, and any of the
/// four for Radial360 (the direction the sweep starts from).
enum class FillOrigin { Bottom, Right, Top, Left };

/// A sprite (or a plain colour when it has none) drawn in its rectangle.
/// Sprite pixels map to canvas units at 100 / pixels_per_unit (a 100 px-per-unit sprite is one
/// unit per pixel), for the native size and for slice borders.
class Image final : public Graphic {
    ENGINE_COMPONENT(Image)

public:
    static constexpr float kReferencePixelsPerUnit = 100;

    AssetRef<Sprite> sprite;
    /// Written "image_type" in templates, where "type" names the component.
    ImageType type = ImageType::Simple;
    /// Simple and Filled: draw the sprite at its own aspect ratio inside the rectangle.
    bool preserve_aspect = false;
    FillMethod fill_method = FillMethod::Horizontal;
    FillOrigin fill_origin = FillOrigin::Left;
    /// 0..1: the part shown by a Filled image.
    float fill_amount = 1;
    /// Radial fills: sweep clockwise (as seen on screen) from the origin.
    bool fill_clockwise = true;

    void Fields(FieldVisitor& visitor) override;

    /// Sizes the rectangle to the sprite's native size (anchors joined at anchor_min).
    void SetNativeSize();
    /// The sprite's native size in canvas units; zero without a sprite.
    Vec2 NativeSize() const;

    void Draw(const UiDrawContext& context) override;

    /// The shown area as triangles in local space (canvas units) with texture coordinates:
    /// three entries per triangle. Exposed for tests and tools.
    struct MeshPoint {
        Vec2 position;
        Vec2 uv;
    };
    void BuildLocalMesh(const UiRect& rect, std::vector<MeshPoint>& out) const;
    /// The rectangle that preserve_aspect leaves (the whole rectangle otherwise).
    UiRect DrawnRect(const UiRect& rect) const;
    /// Times the drawn vertices were rebuilt (tests check that still images are not rebuilt).
    int mesh_builds() const { return mesh_builds_; }

private:
    struct MeshKey {
        std::uint64_t world_version = 0;
        UiRect rect;
        Color color;
        ImageType type = ImageType::Simple;
        bool preserve_aspect = false;
        FillMethod fill_method = FillMethod::Horizontal;
        FillOrigin fill_origin = FillOrigin::Left;
        float fill_amount = 1;
        bool fill_clockwise = true;
        std::uint64_t sprite_id = 0;
        int screen_height = 0;
        float scale_factor = 1;
        friend bool operator==(const MeshKey&, const MeshKey&) = default;
    };
    void AddSliced(const UiRect& rect, std::vector<MeshPoint>& out) const;
    void AddFilled(const UiRect& rect, std::vector<MeshPoint>& out) const;

    MeshKey key_;
    bool has_mesh_ = false;
    std::vector<Vertex> vertices_;
    std::vector<MeshPoint> mesh_points_;
    int mesh_builds_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})
ENGINE_ENUM_NAMES(engine::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2})
ENGINE_ENUM_NAMES(engine::FillOrigin, {"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3})
