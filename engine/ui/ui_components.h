#pragma once

namespace engine {

/// Registers every UI component type with the ComponentRegistry (Canvas, RectTransform, Image,
/// Text, Button, CanvasGroup, RectMask2D, ScrollRect and the layout groups) and the reset of the
/// UI's process-wide state. Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine
