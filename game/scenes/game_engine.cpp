/*
 * Assembles the engine for one run and gives the script runner its way into it. BuildGameEngine
 * registers the component types, creates the render device, picks a clock to suit it, adds the
 * systems and finally reads the scene build list. It moves the services out of the caller's
 * options as it goes, so the same options object cannot serve a second build unless it is
 * refilled. MakeScriptHooks works on the finished engine: its hooks reach input, UI and camera
 * through their static access points, and only the screenshot hook holds the engine itself.
 */
#include "game/scenes/game_engine.h"

#include <algorithm>

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/fake_ad_sdk.h"
#include "engine/platform/fake_analytics.h"
#include "engine/platform/fake_push_platform.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/data/data_assets.h"
#include "game/data/layer_table.h"
#include "game/framework/data_components.h"
#include "game/scenes/game_components.h"

namespace game {

// Takes no engine, because BuildGameEngine runs it before one has been created. The engine's own
// modules come first, then the game's data types, then its components.
void RegisterAllComponents() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    RegisterDataAssets();
    RegisterDataComponents();
    RegisterGameComponents();
}

std::unique_ptr<engine::Engine> BuildGameEngine(GameEngineOptions& options, engine::AssetErrors& errors) {
    RegisterAllComponents();
    LoadLayerNames();

    // The device first: where no window can be opened the game runs headless, and a headless
    // run keeps the manual clock.
    engine::RenderDeviceOptions device_options;
    device_options.headless = options.headless;
    device_options.width = options.width;
    device_options.height = options.height;
    device_options.x = options.x;
    device_options.y = options.y;
    device_options.fullscreen = options.fullscreen;
    auto device = engine::RenderDevice::Create(device_options);
    engine::RenderDevice* device_raw = device.get();
    // Written back into the options rather than kept local: the clock and the audio system below
    // read it, and so can the caller afterwards.
    if (device_raw && device_raw->headless()) options.headless = true;

    engine::EngineConfig config;
    // A clock supplied by the caller wins, even in a headless run. Both defaults are spelled out
    // as pointers to Clock because the two concrete pointer types share no common type for the
    // conditional.
    config.clock = options.clock ? std::move(options.clock)
                   : options.headless ? std::unique_ptr<engine::Clock>(std::make_unique<engine::ManualClock>())
                                      : std::unique_ptr<engine::Clock>(std::make_unique<engine::SystemClock>());
    config.store = std::move(options.store);
    // This is the engine::Device supplied by the caller, not the render device created above,
    // which goes to the render system.
    config.device = std::move(options.device);
    auto engine = std::make_unique<engine::Engine>(std::move(config));

    engine->AddSystem(std::make_unique<engine::InputSystem>(device_raw));
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>(engine::PhysicsSettings::Load(errors)));
    engine->AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOptions{.headless = options.headless}));
    // Ownership of the render device passes to the render system here. The raw pointer given to
    // the input system still points to the same object, since moving the owner does not move the
    // device. The UI system takes the render system by reference, so it has to be added after it.
    auto* render = engine->AddSystem(std::make_unique<engine::RenderSystem>(std::move(device)));
    render->set_rendering_enabled(options.draw);
    engine->AddSystem(std::make_unique<engine::UiSystem>(*render));
    // The fakes are put into the options first and then moved out like supplied services, so these
    // members are null once the function returns.
    if (!options.ad_sdk) options.ad_sdk = std::make_unique<engine::FakeAdSdk>();
    if (!options.analytics) options.analytics = std::make_unique<engine::FakeAnalytics>();
    engine->AddSystem(std::move(options.ad_sdk));
    engine->AddSystem(std::move(options.analytics));
    if (!options.push) options.push = std::make_unique<engine::FakePushPlatform>();
    engine->AddSystem(std::move(options.push));

    // Errors do not stop the build: the engine is returned whatever `errors` holds, and the caller
    // decides whether to go on.
    engine->scenes().LoadBuildList(errors);
    return engine;
}

engine::ScriptHooks MakeScriptHooks(engine::Engine& engine) {
    engine::ScriptHooks hooks;
    // An inactive object has no point to tap. For an active one the UI is asked first, and when it
    // has no answer the object's world position is projected through the main camera. With neither
    // available the result is empty.
    hooks.screen_point = [](engine::GameObject* object) -> std::optional<engine::Vec2> {
        if (!object->active_in_hierarchy()) return std::nullopt;
        if (engine::UiSystem* ui = engine::UiSystem::current()) {
            if (auto point = ui->ScreenCenterOf(object)) return point;
        }
        if (engine::Camera* camera = engine::Camera::main()) {
            const engine::Vec3 p = camera->WorldToScreenPoint(object->transform()->position());
            // Depth is dropped, and nothing here checks that the point lies inside the screen.
            return engine::Vec2(p.x, p.y);
        }
        return std::nullopt;
    };
    hooks.pointer_down = [](engine::Vec2 p) { engine::Input::InjectPointerDown(p); };
    hooks.pointer_up = [](engine::Vec2 p) { engine::Input::InjectPointerUp(p); };
    hooks.key = [](const std::string& name, bool down) { engine::Input::InjectKey(name, down); };
    // A label wins over a text mesh when an object has both. An empty optional means the object
    // has no text component, while a label with no text gives an empty string.
    hooks.text_of = [](engine::GameObject* object) -> std::optional<std::string> {
        if (auto* text = object->GetComponent<engine::Text>()) return text->text;
        if (auto* mesh = object->GetComponent<engine::TextMesh>()) return mesh->text();
        return std::nullopt;
    };
    // Captures the engine by reference, so the hooks must not outlive it.
    hooks.screenshot = [&engine](const std::filesystem::path& path) {
        auto* render = engine.GetSystem<engine::RenderSystem>();
        if (!render) return false;
        // Without a fresh draw the picture would show whatever was drawn last, which may be older
        // than the script's latest step.
        render->DrawFrame();
        return render->device().SavePng(path.string());
    };
    AddGameDumpHooks(hooks);
    return hooks;
}

}  // namespace game
