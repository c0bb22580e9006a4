/*
 * Replaces the world's scenes, either in one go or spread over frames. StepBuild reads the JSON
 * and then builds one root per call into a scene that is not active yet; FinishLoad resolves
 * references, unloads the old scenes and wakes the new one. Immediate loads run the same steps in
 * a loop, while background loads advance by one step per Tick. At most one background load is held
 * at a time, and a newer request discards it.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/json_text.h"

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"

namespace engine {

using nlohmann::json;

namespace {
// Points to the manager constructed last; only that manager's destructor clears it, so destroying
// an older one leaves it alone.
SceneManager* current_manager = nullptr;
}

struct SceneManager::Loading {
    int index = -1;
    std::string path;
    std::shared_ptr<const json> file;
    Scene* scene = nullptr;
    // Declared before the builder, which is given a reference to it, so it is destroyed after the
    // builder.
    std::unique_ptr<AssetErrors> errors = std::make_unique<AssetErrors>();
    std::unique_ptr<TemplateBuilder> builder;
    std::size_t next_root = 0;
    std::size_t total_roots = 0;
    bool built = false;
    // Shared with the caller of LoadSceneAsync; stays null for immediate loads, which never reach
    // the progress code in Tick.
    std::shared_ptr<AsyncOperation> operation;
};

SceneManager::SceneManager(World& world) : world_(world) { current_manager = this; }
SceneManager::~SceneManager() {
    if (current_manager == this) current_manager = nullptr;
}
SceneManager* SceneManager::current() { return current_manager; }

void SceneManager::SetBuildList(std::vector<std::string> scene_paths) {
    build_list_ = std::move(scene_paths);
}

// The stored list is replaced only after every entry has proved to be a string, so a failure keeps
// the former list.
bool SceneManager::LoadBuildList(AssetErrors& errors) {
    auto list = Assets::LoadJson("scenes/build.json", errors);
    if (!list) return false;
    AssetErrors::Scope scope(errors, "scenes/build.json", "", "");
    if (!list->is_array()) {
        errors.Add("expected a list of scene paths");
        return false;
    }
    std::vector<std::string> paths;
    for (const auto& entry : *list) {
        if (!entry.is_string()) {
            errors.Add("expected a scene path, found " + DescribeJson(entry));
            return false;
        }
        paths.push_back(entry.get<std::string>());
    }
    SetBuildList(std::move(paths));
    return true;
}

Scene* SceneManager::active_scene() const { return world_.active_scene(); }

int SceneManager::active_scene_index() const {
    Scene* scene = world_.active_scene();
    return scene ? scene->build_index() : -1;
}

// Returns true once nothing is left to build. The first call only sets up, so a file with 3 roots
// takes 4 calls, and the fourth returns true.
bool SceneManager::StepBuild(Loading& loading) {
    if (loading.built) return true;
    if (!loading.builder) {
        loading.file = Assets::LoadJson(loading.path, *loading.errors);
        std::string name = loading.path;
        if (loading.file && loading.file->is_object() && loading.file->contains("name") &&
            (*loading.file)["name"].is_string()) {
            name = (*loading.file)["name"].get<std::string>();
        }
        // Created even when the file could not be read: the load then ends as an empty scene with
        // its errors recorded.
        loading.scene = world_.CreateScene(name, loading.index);
        loading.builder = std::make_unique<TemplateBuilder>(*loading.errors);
        if (loading.file && loading.file->is_object() && loading.file->contains("objects") &&
            (*loading.file)["objects"].is_array()) {
            loading.total_roots = (*loading.file)["objects"].size();
        } else if (loading.file) {
            AssetErrors::Scope scope(*loading.errors, loading.path, "", "");
            loading.errors->Add("a scene needs \"objects\": a list of nodes");
        }
        // With no roots, the assignment marks the build as finished and also yields the true that
        // is returned.
        return loading.total_roots == 0 ? (loading.built = true) : false;
    }
    const json& objects = (*loading.file)["objects"];
    // One root per step keeps a background load spread over frames.
    GameObject* root = loading.builder->Build(objects[loading.next_root], loading.path);
    loading.builder->AddRoot(root);
    world_.PlaceInScene(root, loading.scene);
    ++loading.next_root;
    if (loading.next_root >= loading.total_roots) loading.built = true;
    return loading.built;
}

void SceneManager::AbandonLoading() {
    if (!loading_) return;
    // A newer load wins; the half-built scene must not linger, unseen, in the world.
    auto abandoned = std::move(loading_);
    // The member is already empty here, so code run by the unload sees no load in progress. The
    // scene is null if no step has run yet.
    if (abandoned->scene) world_.UnloadScene(abandoned->scene);
}

void SceneManager::FinishLoad(Loading& loading) {
    // Waits until every root has been added, so a reference may point to a root that comes later
    // in the file.
    loading.builder->Finish();
    last_errors_ = *loading.errors;
    for (const auto& m : last_errors_.messages()) Log::Error("{}", m);
    // The old scenes go first (their objects get OnDisable / OnDestroy), then the new one wakes.
    for (Scene* scene : world_.loaded_scenes()) {
        if (scene != world_.persistent_scene()) world_.UnloadScene(scene);
    }
    // Set before waking, so that objects created by code during the first Awake go into the new
    // scene.
    world_.set_active_scene(loading.scene);
    world_.ActivateScene(loading.scene);
}

// Only notes the index; a second call before the next Tick replaces the first.
void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= scene_count_in_build()) {
        Log::Error("LoadScene: no scene with build index {}", index);
        return;
    }
    pending_index_ = index;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto operation = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= scene_count_in_build()) {
        Log::Error("LoadSceneAsync: no scene with build index {}", index);
        // Handed back as finished, so a caller polling for completion does not wait forever.
        operation->is_done = true;
        operation->progress = 1;
        return operation;
    }
    AbandonLoading();
    loading_ = std::make_unique<Loading>();
    loading_->index = index;
    loading_->path = build_list_[static_cast<std::size_t>(index)];
    loading_->operation = operation;
    return operation;
}

Scene* SceneManager::LoadSceneFileNow(const std::string& path, int build_index) {
    Loading loading;
    loading.index = build_index;
    loading.path = path;
    while (!StepBuild(loading)) {
    }
    FinishLoad(loading);
    return loading.scene;
}

Scene* SceneManager::LoadSceneNow(int index) {
    if (index < 0 || index >= scene_count_in_build()) {
        Log::Error("LoadScene: no scene with build index {}", index);
        return nullptr;
    }
    return LoadSceneFileNow(build_list_[static_cast<std::size_t>(index)], index);
}

void SceneManager::Tick() {
    if (pending_index_ >= 0) {
        const int index = pending_index_;
        // Cleared before loading, so a LoadScene call made while the new scene wakes is kept for
        // the next Tick.
        pending_index_ = -1;
        AbandonLoading();
        LoadSceneNow(index);
        return;
    }
    if (!loading_) return;
    Loading& loading = *loading_;
    const bool built = StepBuild(loading);
    const float fraction = loading.total_roots == 0
                               ? 1.0f
                               : static_cast<float>(loading.next_root) / static_cast<float>(loading.total_roots);
    // With 2 of 5 roots built this gives 0.36; the last tenth is left for activation.
    loading.operation->progress = built ? 0.9f : 0.9f * fraction;
    if (built && loading.operation->allow_scene_activation) {
        auto operation = loading.operation;
        // Taken out of the member first: code woken by FinishLoad may start another load, which
        // would otherwise destroy the state still in use here.
        auto owned = std::move(loading_);
        FinishLoad(*owned);
        operation->progress = 1;
        operation->is_done = true;
    }
}

}  // namespace engine
