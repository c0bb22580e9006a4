/*
 * Loads the data tables, physics settings, templates, levels, scenes, sprites and audio clips in
 * turn and returns the messages gathered on the way. One error collector is handed to every
 * loader, so a bad file adds its messages and the pass moves on to the next. Tables, sprites and
 * clips are checked just by loading them; node files are also built and destroyed again in the
 * current world, which must exist before the call.
 */
#include "game/scenes/asset_validator.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/physics_settings.h"
#include "engine/render/sprite.h"
#include "game/data/achievement_data.h"
#include "game/data/hero_skin.h"
#include "game/data/layer_table.h"
#include "game/data/mission_data.h"
#include "game/data/shop_data.h"
#include "game/data/stickman_posture.h"

namespace game {

namespace {

// Builds every node of a template or scene file detached, so nothing wakes and nothing is
// left behind.
void ValidateTemplateFile(const std::string& path, engine::AssetErrors& errors) {
    auto json = engine::Assets::LoadJson(path, errors);
    if (!json) return;
    engine::World* world = engine::World::current();
    engine::TemplateBuilder builder(errors);
    std::vector<engine::GameObject*> built;
    // With an "objects" key the file is a list of root nodes; without one the whole file is a
    // single node.
    if (json->is_object() && json->contains("objects")) {
        const auto& objects = (*json)["objects"];
        if (!objects.is_array()) {
            engine::AssetErrors::Scope scope(errors, path, "", "");
            errors.Add("\"objects\" must be a list of nodes");
            return;
        }
        for (const auto& node : objects) {
            engine::GameObject* root = builder.Build(node, path);
            builder.AddRoot(root);
            built.push_back(root);
        }
    } else {
        built.push_back(builder.Build(*json, path));
    }
    // Runs once per file, after the last root is built and while all of them still exist.
    builder.Finish();
    for (engine::GameObject* root : built) world->DestroyImmediate(root);
}

template <class T>
void ValidateTable(const std::string& path, engine::AssetErrors& errors) {
    engine::Assets::Load<T>(path, errors);
}

}  // namespace

std::vector<std::string> ValidateAssets() {
    engine::AssetErrors errors;
    // Emptied first so that the loads below read the files instead of returning assets cached
    // earlier.
    engine::Assets::ClearCache();

    ValidateTable<ShopData>(ShopData::kPath, errors);
    ValidateTable<MissionData>(MissionData::kPath, errors);
    ValidateTable<AchievementData>(AchievementData::kPath, errors);
    ValidateTable<HeroSkin>(HeroSkin::kPath, errors);
    ValidateTable<StickmanPosture>(StickmanPosture::kPath, errors);
    ValidateTable<LayerTable>(LayerTable::kPath, errors);
    engine::PhysicsSettings::Load(errors);

    for (const auto& folder : {"templates", "levels"}) {
        for (const auto& path : engine::Assets::List(folder, ".json")) ValidateTemplateFile(path, errors);
    }
    engine::SceneManager* scenes = engine::SceneManager::current();
    // A list that is already loaded is kept. It has to be filled before the loop below and the
    // skip check further down use it.
    if (scenes && scenes->build_list().empty()) scenes->LoadBuildList(errors);
    if (scenes) {
        for (const auto& path : scenes->build_list()) ValidateTemplateFile(path, errors);
    }
    for (const auto& path : engine::Assets::List("scenes", ".json")) {
        if (path == "scenes/build.json") continue;
        // Build-list scenes were validated above, and a second pass would report their errors
        // twice. Without a scene manager there was no such pass, so none is skipped here.
        if (scenes && std::find(scenes->build_list().begin(), scenes->build_list().end(), path) !=
                          scenes->build_list().end()) {
            continue;
        }
        ValidateTemplateFile(path, errors);
    }
    for (const auto& path : engine::Assets::List("art", ".svg")) engine::Assets::Load<engine::Sprite>(path, errors);
    for (const auto& path : engine::Assets::List("audio", ".json")) {
        engine::Assets::Load<engine::AudioClip>(path, errors);
    }
    engine::World::current()->FlushDestroyed();
    return errors.messages();
}

}  // namespace game
