#pragma once

#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/render/render_device.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Button;
class Canvas;
class Component;
class Graphic;
class RenderSystem;
class GameObject;
class Transform;

/// Lays out and draws every canvas, and answers where UI elements are on screen.
///
/// Layout walks each root canvas's tree, parents first: the canvas fits the window, each
/// RectTransform lays out inside its parent's rectangle, layout groups place their children,
/// buttons update their tint. Inactive subtrees are skipped (RectTransform::OnEnable places them
/// when they are shown), and neither drawn nor hit. The walk makes a draw list:
/// canvases by sorting order, each in hierarchy order, with the clip of the RectMask2D above
/// each graphic and the alpha of its canvas groups. Graphics keep their own vertex and texture
/// caches, so an unchanged UI costs the walk and the draw calls only.
///
/// Screen points here are pixels of the drawing area, origin top-left, y down (as the camera
/// and the input use); UI world space is the same pixels with the origin bottom-left and y up.
class UiSystem final : public EngineSystem {
public:
    /// `device` is used for the screen size and for drawing; without one (tests of layout and
    /// input) the screen size is `set_screen_size`, default 1280 x 720.
    explicit UiSystem(RenderDevice* device = nullptr);
    /// Draws through `render` as one of its overlays (after the world), on its device.
    explicit UiSystem(RenderSystem& render, int overlay_order = 0);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The UI system of the running engine, or null.
    static UiSystem* current();

    RenderDevice* device() const { return device_; }
    void set_device(RenderDevice* device) { device_ = device; }
    /// Window size in pixels: the device's, else the one set here.
    Vec2 screen_size() const;
    void set_screen_size(Vec2 size) { screen_size_ = size; }

    /// Lays out every canvas now and rebuilds the draw list.
    void UpdateLayout();
    /// Lays out once per frame when nothing drew the UI this frame (no render system, or no
    /// device), so that positions read by game code stay current.
    void Render() override;
    /// Lays out and draws every canvas on `device` (the render system's overlay step).
    void Draw(RenderDevice& device);

    /// The topmost graphic that takes presses at a screen point: active, a raycast target, not
    /// under a canvas group that lets presses through, inside its masks. Null when none.
    Graphic* FindGraphicAt(Vec2 screen_point);
    /// The object of that graphic.
    GameObject* FindUiElementAt(Vec2 screen_point);
    /// Every graphic that takes presses at a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screen_point);

    /// The screen point at the centre of a UI object's rectangle (after a fresh layout); empty
    /// for an object without a RectTransform. Scripts tap objects there.
    std::optional<Vec2> ScreenCenterOf(GameObject* object);
    /// A UI object's rectangle as a screen rectangle (bounds of its corners, y down).
    std::optional<RectF> ScreenRectOf(GameObject* object);

    Vec2 ScreenToUiWorld(Vec2 screen_point) const;
    Vec2 UiWorldToScreen(Vec2 world_point) const;

    /// Layout walks done so far (tests).
    int layout_count() const { return layout_count_; }
    /// Graphics in the current draw list.
    std::size_t draw_list_size() const { return draw_list_.size(); }

private:
    struct DrawItem {
        Graphic* graphic;
        int clip;  // index into clips_, -1 for none
        float alpha;
        float scale_factor;
        bool hittable;
    };
    struct WalkState {
        UiRect area;
        float alpha = 1;
        float scale_factor = 1;
        int clip = -1;
        bool hittable = true;
        bool interactable = true;
    };
    /// What the walk does with a component, by its dynamic type.
    enum class Role : std::uint8_t { None, Rect, Graphic, Button, Layout, Group, Mask };
    Role RoleOf(Component* component);
    void Walk(Transform* node, WalkState state);
    const std::vector<Canvas*>& SortedRootCanvases();
    struct CanvasKey {
        Canvas* canvas;
        int key_begin;
        int key_size;
        int place;
    };
    std::vector<CanvasKey> canvas_keys_;
    std::vector<int> canvas_key_values_;
    std::vector<Canvas*> sorted_canvases_;
    SDL_Rect ClipToDevice(const UiRect& clip) const;

    RenderDevice* device_;
    RenderSystem* render_system_ = nullptr;
    int overlay_id_ = 0;
    Vec2 screen_size_{1280, 720};
    std::vector<DrawItem> draw_list_;
    std::vector<UiRect> clips_;
    // Roles by dynamic type: the walk classifies each kind of component once, not every
    // component every frame.
    std::unordered_map<const std::type_info*, Role> roles_;
    // The buttons of the object being walked, refreshed once its canvas groups are known.
    std::vector<Button*> buttons_here_;
    int layout_count_ = 0;
    int drawn_frame_ = -1;
};

}  // namespace engine
