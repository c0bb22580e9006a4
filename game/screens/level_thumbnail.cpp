/*
 * Puts a level's picture from disk on its card each time the card is enabled. The path comes from
 * the level's template through ThumbnailCache, and pictures already read are shared by the cards
 * through one process-wide map. Any step that fails leaves the Image untouched.
 */
#include "game/screens/level_thumbnail.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/asset_errors.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/screens/level_popup.h"
#include "game/screens/thumbnail_cache.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {
// Keyed by file path. Only successfully decoded pictures go in, so a missing or unreadable file is
// tried again at the next OnEnable, while a loaded one is not read again until ResetStatics.
std::map<std::string, std::shared_ptr<const engine::Sprite>>& Loaded() {
    static std::map<std::string, std::shared_ptr<const engine::Sprite>> loaded;
    return loaded;
}
}  // namespace

void LevelThumbnail::Fields(engine::FieldVisitor& v) {
    v("level", level);
}

void LevelThumbnail::ResetStatics() { Loaded().clear(); }

void LevelThumbnail::OnEnable() {
    auto* image = GetComponent<engine::Image>();
    UIController* ui = UIController::instace.get();
    LevelPopup* list = ui ? ui->LevelPopup.get() : nullptr;
    if (!image || !list || level < 0 || level >= static_cast<int>(list->level_templates.size())) {
        return;
    }
    const std::filesystem::path file = ThumbnailCache::FileFor(list->level_templates[level].path());
    if (file.empty()) return;
    const std::string key = file.string();
    auto& loaded = Loaded();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        engine::AssetErrors errors;
        auto sprite = engine::Sprite::FromData(key, bytes.str(), errors);
        if (!sprite) return;
        it = loaded.emplace(key, std::move(sprite)).first;
    }
    // Assigns only when the picture differs, so enabling the card again does not set the same
    // sprite twice.
    if (image->sprite.get() != it->second.get()) image->sprite = {key, it->second};
}

}  // namespace game
