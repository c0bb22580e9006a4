#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/asset_ref.h"
#include "engine/core/prefab.h"
#include "engine/render/sprite.h"
#include "game/data/hero.h"

namespace game {

/// The shop's entry pictures, drawn from the real templates: the stick figure wearing a hero,
/// and a vehicle on its own (its rider left out). A picture is drawn off-screen with the game's
/// own renderers at kSize x kSize pixels on a transparent ground and kept twice: in memory for
/// the process, and as a PNG file in `cache_dir` named after a hash of everything drawn (art
/// files, shapes, colours, poses). A template, skin or art change gives a new name, so a stale
/// picture is never shown; an unchanged one is read back instead of drawn again.
class ShopPictures {
public:
    /// Width and height of a picture in pixels.
    static constexpr int kSize = 256;
    /// Folder of the picture files; empty keeps pictures in memory only (tests).
    static inline std::filesystem::path cache_dir;

    /// `stickman` (the figure's template) wearing `value`, standing. Empty when nothing of it
    /// can be drawn.
    static engine::AssetRef<engine::Sprite> Hero(const engine::AssetRef<engine::Prefab>& stickman,
                                                 hero value);
    /// The vehicle of `ride` (a vehicle template) without its rider. Empty when nothing of it
    /// can be drawn.
    static engine::AssetRef<engine::Sprite> Vehicle(const engine::AssetRef<engine::Prefab>& ride);

    /// Pictures drawn since the last Clear; pictures read from memory or disk do not count.
    static int drawn_count();
    /// Pictures read back from `cache_dir` since the last Clear.
    static int loaded_count();
    /// The content hash a picture of these inputs gets (its file is "<hash>.png").
    static std::string HeroKey(const engine::AssetRef<engine::Prefab>& stickman, hero value);
    /// Forgets the pictures in memory and the drawing surface (a new process, a test).
    static void Clear();
};

}  // namespace game
