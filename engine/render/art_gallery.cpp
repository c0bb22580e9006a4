/*
 * Fills a grid with one child object per image in an asset folder. Start gathers and sorts the
 * paths, and each sprite that loads gets a cell with a fitted SpriteRenderer and, when labels are
 * on, a TextMesh child. cell_count_ doubles as the next free grid index.
 */
#include "engine/render/art_gallery.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace engine {

namespace {

// "art/ui/coin.svg" under "art" -> "ui_coin".
std::string CellName(const std::string& path, const std::string& folder) {
    std::string name = path;
    if (name.rfind(folder + "/", 0) == 0) name = name.substr(folder.size() + 1);
    // Dropping the extension means that a.svg and a.png in one folder get the same name.
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

void ArtGallery::Fields(FieldVisitor& v) {
    v("folder", folder_);
    v("columns", columns_);
    v("cell", cell_);
    v("label_size", label_size_);
    v("label_color", label_color_);
}

void ArtGallery::Start() {
    std::vector<std::string> files = Assets::List(folder_, ".svg");
    const std::vector<std::string> bitmaps = Assets::List(folder_, ".png");
    files.insert(files.end(), bitmaps.begin(), bitmaps.end());
    // Sorting the joined list orders both formats together by path.
    std::sort(files.begin(), files.end());
    // The index is divided by this, so it must not be 0.
    const int columns = std::max(1, columns_);
    World& world = *World::current();
    for (const std::string& path : files) {
        AssetErrors errors;
        auto sprite = Assets::Load<Sprite>(path, errors);
        // Skipping before the index is taken keeps an unloadable file from leaving a hole in the
        // grid.
        if (!sprite) continue;
        const int i = cell_count_++;
        GameObject* cell = world.CreateGameObject(CellName(path, folder_), transform());
        // With 8 columns and a cell of 2, index 9 falls in column 1, row 1, at (2, -2).
        cell->transform()->set_local_position(Vec3(static_cast<float>(i % columns) * cell_,
                                                   -static_cast<float>(i / columns) * cell_, 0));
        auto* art = cell->AddComponent<SpriteRenderer>();
        art->set_sprite(AssetRef<Sprite>(path, sprite));
        const Vec2 native = sprite->world_size();
        // The longer side takes 80 % of the cell: a 4 by 2 sprite in a cell of 2 is scaled by 0.4
        // to 1.6 by 0.8.
        const float fit = 0.8f * cell_ / std::max(native.x, native.y);
        art->set_size(native * fit);
        if (label_size_ > 0) {
            GameObject* label = world.CreateGameObject("label", cell->transform());
            label->transform()->set_local_position(Vec3(0, -0.45f * cell_, 0));
            auto* text = label->AddComponent<TextMesh>();
            text->set_text(CellName(path, folder_));
            text->set_font_size(label_size_);
            text->set_color(label_color_);
            text->set_anchor(TextAnchor::UpperCenter);
        }
    }
}

}  // namespace engine
