#include "game/screens/scene_data.h"

#include <string>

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

engine::Sequence SceneData::IELoadScene(SceneEnum s) {
    auto* scenes = engine::SceneManager::current();
    if (!scenes) co_return;
    if (content) content->SetActive(true);
    std::shared_ptr<engine::AsyncOperation> load = scenes->LoadSceneAsync(static_cast<int>(s));
    if (!load) co_return;
    load->allow_scene_activation = false;
    while (!load->is_done) {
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
    co_await engine::NextFrame{};
    if (content) content->SetActive(false);
    load->allow_scene_activation = true;
}

}  // namespace game
