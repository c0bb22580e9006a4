// The template and level loader: any text as a template file. What loads without errors is
// also placed in the running game for a few frames, since what the validator accepts must
// never crash the game.
#include "engine/core/json_text.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzzing::GameEngine();
    const engine::JsonParse parsed = engine::ParseJsonText(fuzzing::Text(data, size));
    if (!parsed.ok()) return 0;
    engine::AssetErrors errors;
    engine::GameObject* root = nullptr;
    {
        engine::TemplateBuilder builder(errors);
        root = builder.Build(parsed.value, "fuzz.json");
        builder.Finish();
    }
    engine::World& world = game.world();
    if (errors.empty() && root) {
        world.PlaceInScene(root, nullptr);
        game.RunFrames(3);
        if (root->alive()) world.Destroy(root);
        game.RunFrames(1);
    } else if (root) {
        world.DestroyImmediate(root);
    }
    world.FlushDestroyed();
    return 0;
}
