#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/prefab.h"

namespace game {

class MissionItem;

/// Makes `rows` hold exactly `count` live rows under `container`, in order: rows of an earlier
/// opening are kept and set up again, missing ones are made from `row_template`, extra ones are
/// removed at once. Row i is named `name_prefix` + i ("mission_0"), so scripts and logs can
/// name each row. False (and a logged error) when a row cannot be made.
bool FitRows(std::vector<engine::Ref<MissionItem>>& rows, std::size_t count,
             const engine::AssetRef<engine::Prefab>& row_template, engine::Transform* container,
             const std::string& name_prefix);

}  // namespace game
