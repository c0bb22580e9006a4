/*
 * Runs scene changes as sequences: the start waits and then loads home, and a bus message is
 * checked and takes the same path. IELoadScene holds the new scene back while it writes the
 * percentage, then lets it in.
 */
#include "game/screens/scene_data.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"

namespace game {

void SceneData::Fields(engine::FieldVisitor& v) {
    v("content", content);
    v("txtLoading", txtLoading);
}

void SceneData::Start() {
    engine::DontDestroyOnLoad(game_object());
    StartSequence(IEStart());
}

engine::Sequence SceneData::IEStart() {
    co_await engine::WaitSeconds(3);
    LoadScene(SceneEnum::Home);
}

void SceneData::LoadScene(SceneEnum s) {
    StartSequence(IELoadScene(s));
}

const EventHandlerList& SceneData::EventHandlers() {
    // LoadScene is overloaded, so the cast picks the version that takes event arguments.
    static const EventHandlerList handlers = {
        {EventKey::LoadScene, static_cast<void (SceneData::*)(const EventArgs&)>(&SceneData::LoadScene)}};
    return handlers;
}

void SceneData::LoadScene(const EventArgs& args) {
    const std::vector<SceneData*> loaders = engine::FindObjectsOfType<SceneData>();
    if (loaders.empty() || loaders.back() != this) return;

    // Stays empty for a missing or wrongly typed argument, so those cases fail the same check as
    // an index out of range.
    std::optional<int> index;
    if (!args.empty()) {
        if (const auto* scene = std::any_cast<SceneEnum>(&args[0])) index = static_cast<int>(*scene);
        if (const auto* number = std::any_cast<int>(&args[0])) index = *number;
    }
    auto* scenes = engine::SceneManager::current();
    if (!index || !scenes || *index < 0 || *index >= scenes->scene_count_in_build()) {
        engine::Log::Error("SceneData: a LoadScene message needs a scene of the build list (0 to {})",
                           scenes ? scenes->scene_count_in_build() - 1 : -1);
        return;
    }
    LoadScene(static_cast<SceneEnum>(*index));
}

engine::Sequence SceneData::IELoadScene(SceneEnum s) {
    auto* scenes = engine::SceneManager::current();
    if (!scenes) co_return;
    std::shared_ptr<engine::AsyncOperation> load = scenes->LoadSceneAsync(static_cast<int>(s));
    // A scene that cannot load must not leave "Loading" on screen for good.
    if (!load) co_return;
    if (content) content->SetActive(true);
    // Held back so the scene cannot take over before "Loading 100%" is set; the loop therefore
    // leaves at 0.9 instead of waiting for `is_done`.
    load->allow_scene_activation = false;
    while (!load->is_done) {
        // The cast drops the fraction: a progress of 0.456 reads "Loading 45%".
        if (load->progress < 0.9f) {
            if (txtLoading)
                txtLoading->text =
                    "Loading " + std::to_string(static_cast<int>(load->progress * 100)) + "%";
            co_await engine::NextFrame{};
        } else {
            engine::Log::Debug("Sync >= 0.9f");
            break;
        }
    }
    if (txtLoading) txtLoading->text = "Loading 100%";
    // One frame for the full percentage to be seen before the display is hidden.
    co_await engine::NextFrame{};
    if (content) content->SetActive(false);
    load->allow_scene_activation = true;
}

}  // namespace game
