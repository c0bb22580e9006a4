#pragma once

#include "engine/core/core.h"
#include "game/data/scene_enum.h"
#include "game/framework/singleton_behivour.h"

namespace engine {
class Text;
}

namespace game {

/// The splash scene's loader: survives scene loads, waits 3 s of game time, then loads the home
/// scene in the background showing "Loading N%".
class SceneData : public SingletonBehivour<SceneData> {
    ENGINE_COMPONENT(SceneData)

public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> txtLoading;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    /// Loads scene `s` in the background with the loading display.
    void LoadScene(SceneEnum s);
    /// The event bus's handler of `LoadScene`: `args[0]` is the scene, a SceneEnum or its build
    /// index (int). Only the newest live loader answers, so a push loads the scene once however
    /// many loaders earlier visits to the splash left alive. Anything else is logged and ignored.
    void LoadScene(const EventArgs& args);

    /// The handlers the bus registers while the loader is enabled.
    static const EventHandlerList& EventHandlers();

private:
    engine::Sequence IEStart();
    engine::Sequence IELoadScene(SceneEnum s);
};

}  // namespace game
