#include "game/framework/pool_object.h"

#include <algorithm>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"

namespace game {

void PoolObject::Fields(engine::FieldVisitor& v) {
    v("spawn_template", spawn_template);
}

void PoolObject::Validate(engine::AssetErrors& errors) const {
    if (!spawn_template) errors.AddField("spawn_template", "no projectile template is set");
}

engine::GameObject* PoolObject::Get() {
    while (!deactive.empty()) {
        engine::Ref<engine::GameObject> next = deactive.front();
        deactive.pop_front();
        if (next) return next.get();
    }
    return engine::Instantiate(spawn_template, transform());
}

void PoolObject::ReturnPool(engine::GameObject* go) {
    if (!go) return;
    // Compared through get(): a destroyed entry reads null, so a new object that happens to
    // reuse a dead one's address is not mistaken for it.
    const bool queued = std::any_of(deactive.begin(), deactive.end(),
                                    [go](const auto& ref) { return ref.get() == go; });
    if (!queued) deactive.emplace_back(go);
}

void PoolObject::Fill(int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(spawn_template, transform());
        if (!go) return;
        go->SetActive(false);
        deactive.emplace_back(go);
    }
}

}  // namespace game
