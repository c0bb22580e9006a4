/*
 * Matches a goal screen's row list to the number of goals, reusing live rows from one opening to
 * the next.
 */
#include "game/progression/goal_rows.h"

#include "engine/core/log.h"
#include "game/progression/mission_item.h"

namespace game {

bool FitRows(std::vector<engine::Ref<MissionItem>>& rows, std::size_t count,
             const engine::AssetRef<engine::Prefab>& row_template, engine::Transform* container,
             const std::string& name_prefix) {
    // A row destroyed with its container (or by hand) is made again.
    std::erase_if(rows, [](const engine::Ref<MissionItem>& row) { return !row; });
    // Dead rows are already gone, so the size counts live ones: three rows with one destroyed and
    // a `count` of 4 leave two to make.
    while (rows.size() > count) {
        engine::DestroyImmediate(rows.back()->game_object());
        rows.pop_back();
    }
    while (rows.size() < count) {
        // Tested only when a row is missing; a list that is already long enough succeeds without a
        // template.
        if (!row_template || !container) {
            engine::Log::Error("goal list: the row template or the container is not set");
            return false;
        }
        engine::GameObject* object = row_template->Instantiate(container);
        MissionItem* row = object ? object->GetComponent<MissionItem>() : nullptr;
        if (!row) {
            engine::Log::Error("goal list: row template {} has no MissionItem",
                               row_template->path());
            // An instance without a MissionItem would otherwise stay in the container, owned by no
            // list.
            if (object) engine::DestroyImmediate(object);
            return false;
        }
        rows.emplace_back(row);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* object = rows[i]->game_object();
        object->set_name(name_prefix + std::to_string(i));
        // Brings back rows that a popup hid during an earlier setup.
        object->SetActive(true);
    }
    return true;
}

}  // namespace game
