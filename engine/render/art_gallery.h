#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

/// Lays out every SVG and PNG under an assets folder in a grid of labelled cells when it
/// starts, so that new art shows up in the gallery scene without editing it.
///
/// Template fields: "folder" (asset folder, "art"), "columns", "cell" (cell size in world
/// units; art is fitted into 80 % of it), "label_size" (font size of the file-name labels,
/// 0: none), "label_color". Cells are children named after the file ("ui_coin" for
/// art/ui/coin.svg), the first at the object's position, rows going down.
class ArtGallery final : public Component {
    ENGINE_COMPONENT(ArtGallery)

public:
    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& v) override;
    void Start() override;

    /// Cells laid out by Start.
    int cell_count() const { return cell_count_; }

private:
    std::string folder_ = "art";
    int columns_ = 8;
    float cell_ = 2;
    float label_size_ = 0.18f;
    Color label_color_ = Color::White();
    int cell_count_ = 0;
};

}  // namespace engine
