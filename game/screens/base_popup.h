#pragma once

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/popup_singleton.h"

namespace game {

/// A popup made on demand: opens filling its parent with a scale-in of `main` (on game time)
/// and closes at once; `btnClose`, when set, closes it on press.
template <class T>
class BasePopup : public PopupSingleton<T> {
public:
    engine::Ref<engine::Transform> main;
    engine::Ref<ButtonEffectLogic> btnClose;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override {
        v("main", main);
        v("btnClose", btnClose);
    }

    void Awake() override {
        if (ButtonEffectLogic* close = btnClose.get()) {
            engine::Ref<BasePopup> self(this);
            close->onDown.AddListener([self] {
                if (self) self->Hide();
            });
        }
    }

    /// Opens and returns itself.
    virtual T* Show() {
        this->game_object()->SetActive(true);
        engine::RectTransform* rect = engine::RectTransform::Of(this->game_object());
        rect->set_offset_min(engine::Vec2(0));
        rect->set_offset_max(engine::Vec2(0));
        if (engine::Transform* panel = main.get()) {
            panel->set_local_scale(engine::Vec3(0.67f));
            engine::DOScale(panel, 1.0f, 0.33f);
        }
        return static_cast<T*>(this);
    }

    virtual void Hide() {
        engine::Log::Debug("Back {}", this->name());
        this->game_object()->SetActive(false);
    }
};

}  // namespace game
