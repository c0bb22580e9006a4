/*
 * Hands the concrete UI component types to the ComponentRegistry in one call.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

// Registration is by explicit type, so a new UI component needs its own line here. The shared
// bases Graphic and LayoutGroup are not listed; the types built on them, such as Text and
// VerticalLayoutGroup, are registered themselves.
void RegisterUiComponents() {
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
}

}  // namespace engine
