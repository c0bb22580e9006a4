#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_errors.h"

namespace engine {

class Scene;
class World;
class TemplateBuilder;

/// A scene loading in the background. `progress` climbs to 0.9 while the scene's objects are
/// built (inactive); with `allow_scene_activation` off it holds there. Once allowed, the old
/// scenes are unloaded and the new one wakes at the end of a frame; then `progress` is 1 and
/// `is_done` true.
struct AsyncOperation {
    float progress = 0;
    bool is_done = false;
    bool allow_scene_activation = true;
};

/// Scenes by build index, listed in assets/scenes/build.json (["scenes/splash.json", ...]).
/// A scene file is { "name": "Home", "objects": [ nodes as in templates ] }.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    /// The build list: asset paths of the scenes, by build index.
    void SetBuildList(std::vector<std::string> scene_paths);
    /// Reads assets/scenes/build.json.
    bool LoadBuildList(AssetErrors& errors);
    int scene_count_in_build() const { return static_cast<int>(build_list_.size()); }
    const std::vector<std::string>& build_list() const { return build_list_; }

    /// Replaces the loaded scenes with scene `index` at the end of this frame.
    void LoadScene(int index);
    /// Starts loading scene `index` in the background (a few objects per frame).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    /// Builds and activates scene `index` now (tests and start-up).
    Scene* LoadSceneNow(int index);
    /// Builds and activates a scene file now, outside the build list (galleries, tools).
    Scene* LoadSceneFileNow(const std::string& path, int build_index = -1);

    /// The scene set up last (objects created by code go there).
    Scene* active_scene() const;
    /// Build index of the active scene, -1 when none.
    int active_scene_index() const;
    /// Errors of the last scene build (also logged).
    const AssetErrors& last_errors() const { return last_errors_; }

    /// Called by the frame loop after deferred destruction: runs pending loads.
    void Tick();

    static SceneManager* current();

private:
    struct Loading;
    void FinishLoad(Loading& loading);
    void AbandonLoading();
    bool StepBuild(Loading& loading);

    World& world_;
    std::vector<std::string> build_list_;
    std::unique_ptr<Loading> loading_;
    int pending_index_ = -1;
    AssetErrors last_errors_;
};

}  // namespace engine
