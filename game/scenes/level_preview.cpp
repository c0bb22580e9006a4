/*
 * Takes a picture of one level without playing it. A temporary camera and an instance of the
 * template are put into the live world, the camera is fitted to the level's bounds, one frame is
 * drawn, and the middle of that frame is scaled into the output file. Both temporary objects are
 * destroyed before the function returns.
 */
#include "game/scenes/level_preview.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

/// What the level draws in the world, its backdrop layers aside (they follow the camera).
engine::WorldRect LevelBounds(engine::GameObject* level) {
    // Grows to hold the corners of every renderer that counts. If none does, the result stays
    // empty and RenderLevelPreview frames 20 by 10 units around the origin instead.
    engine::WorldRect bounds;
    for (engine::Renderer* renderer : level->GetComponentsInChildren<engine::Renderer>()) {
        if (renderer->game_object()->GetComponentInParent<engine::ParallaxLayer>()) continue;
        const engine::WorldRect r = renderer->bounds();
        if (r.empty()) continue;
        bounds.Encapsulate(r.min);
        bounds.Encapsulate(r.max);
    }
    return bounds;
}

}  // namespace

bool RenderLevelPreview(engine::Engine& engine, const std::string& template_path,
                        const std::filesystem::path& out, int width, int height) {
    auto* render = engine.GetSystem<engine::RenderSystem>();
    // Zero sizes must stop here: the aspect divides by the height, and the crop height divides by
    // the aspect.
    if (!render || width <= 0 || height <= 0) return false;
    engine::AssetErrors errors;
    auto prefab = engine::Assets::Load<engine::Prefab>(template_path, errors);
    if (!prefab) {
        for (const auto& m : errors.messages()) engine::Log::Error("{}", m);
        return false;
    }
    engine::World& world = engine.world();
    engine::GameObject* camera_object = world.CreateGameObject("preview_camera");
    auto* camera = camera_object->AddComponent<engine::Camera>();
    camera->set_background_color(engine::Color::FromBytes(140, 200, 238));
    engine::GameObject* level = prefab->Instantiate(nullptr, &errors);
    bool ok = false;
    if (level) {
        level->SetActive(true);
        const engine::WorldRect bounds = LevelBounds(level);
        engine::RenderDevice& device = render->device();
        // The picture is the largest rectangle of its shape in the middle of the screen; the
        // camera makes the level fill it with a little room around it.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        // Starts from the full screen width and falls back to the full height when that is too
        // tall. On a 1280 by 720 screen a square picture first gets 1280 by 1280, then 720 by 720.
        int crop_w = device.width();
        int crop_h = static_cast<int>(static_cast<float>(crop_w) / aspect);
        if (crop_h > device.height()) {
            crop_h = device.height();
            crop_w = static_cast<int>(static_cast<float>(crop_h) * aspect);
        }
        // Ground fills reach far below the surface: the picture keeps the top of the level, as
        // tall as its width allows, where the play happens.
        engine::WorldRect framed = bounds.empty() ? engine::WorldRect::FromCenter({0, 0}, {20, 10})
                                                  : bounds;
        // With aspect 2, a level 40 wide reaching from y = -50 to 10 keeps only -10 to 10. A level
        // flatter than the picture keeps its own bottom edge.
        framed.min.y = std::max(framed.min.y, framed.max.y - framed.size().x / aspect);
        const engine::Vec2 size = framed.size() * 1.06f;
        // The larger ratio wins, so the level fits in both directions; the factor 1.06 leaves 3%
        // free on each side.
        const float units_per_pixel = std::max(size.x / static_cast<float>(std::max(1, crop_w)),
                                               size.y / static_cast<float>(std::max(1, crop_h)));
        // The orthographic size is half the height of the whole screen, not of the crop. A 40 by
        // 20 level in a 1280 by 640 crop needs 42.4 / 1280 = 0.033125 units per pixel, which on a
        // 720-pixel screen gives 11.925.
        camera->set_orthographic_size(units_per_pixel * static_cast<float>(device.height()) * 0.5f);
        const engine::Vec2 centre = framed.center();
        camera_object->transform()->set_position(engine::Vec3(centre, -10));
        // The layers are placed by hand because no game frame runs before the draw. This needs the
        // camera's final size, so it comes after the fitting.
        for (auto* layer : level->GetComponentsInChildren<engine::ParallaxLayer>()) layer->Follow(centre, camera->orthographic_size());
        render->DrawFrame();
        const SDL_Rect area{(device.width() - crop_w) / 2, (device.height() - crop_h) / 2, crop_w,
                            crop_h};
        ok = device.SavePngScaled(out.string(), area, width, height);
        engine::DestroyImmediate(level);
    }
    engine::DestroyImmediate(camera_object);
    // Reports problems from both loading and instantiating; a picture may have been saved in spite
    // of them.
    for (const auto& m : errors.messages()) engine::Log::Error("{}", m);
    return ok;
}

}  // namespace game
