// The data tables: any text read as every table the game loads (shop, missions, achievements,
// heroes, postures, layers, the store page, physics settings, physics materials, animator states, sound
// recipes), each with its own checks.
#include "engine/audio/synth_recipe.h"
#include "engine/core/assets.h"
#include "engine/core/json_text.h"
#include "engine/physics/physics_material_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/render/animator_states.h"
#include "fuzz/fuzz_engine.h"
#include "game/data/achievement_data.h"
#include "game/data/hero_skin.h"
#include "game/data/layer_table.h"
#include "game/data/mission_data.h"
#include "game/data/shop_data.h"
#include "game/data/stickman_posture.h"
#include "game/progression/store_page.h"

namespace {

// Default-constructs a T, wraps it in the slot that the JSON reader fills, then runs the table's
// own check. The collected errors are dropped, since a rejected table is a normal outcome here.
template <class T>
void ReadTable(const nlohmann::json& json) {
    engine::AssetErrors errors;
    T table;
    engine::detail::RecordSlotFor<T> slot(table);
    engine::ReadRecordFromJson(json, slot, errors);
    // Decided at compile time, so a T without a matching Validate still compiles and skips the
    // check. Validate runs even after read errors, so it must cope with a partly filled table.
    if constexpr (requires(const T& t, engine::AssetErrors& e) { t.Validate(e); }) table.Validate(errors);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Called for every input, but after the first call its static flag makes it return at once.
    fuzzing::QuietSetup();
    const std::string text(fuzzing::Text(data, size));
    {
        engine::AssetErrors errors;
        // Takes the raw text, so it comes before the early return and also sees input that is not
        // valid JSON.
        engine::AnimatorStates::Parse("fuzz.json", text, errors);
    }
    const engine::JsonParse parsed = engine::ParseJsonText(text);
    if (!parsed.ok()) return 0;
    ReadTable<game::ShopData>(parsed.value);
    ReadTable<game::MissionData>(parsed.value);
    ReadTable<game::AchievementData>(parsed.value);
    ReadTable<game::HeroSkin>(parsed.value);
    ReadTable<game::StickmanPosture>(parsed.value);
    ReadTable<game::LayerTable>(parsed.value);
    ReadTable<game::StorePage>(parsed.value);
    ReadTable<engine::PhysicsMaterial2D>(parsed.value);
    engine::AssetErrors errors;
    engine::PhysicsSettings settings = engine::PhysicsSettings::Read(parsed.value, errors);
    // Runs whatever errors Read reported.
    settings.BuildMatrix(errors);
    engine::SynthRecipe::Read(parsed.value, 1, errors);
    return 0;
}
