#pragma once

namespace engine {

/// Tween eases. `Default` is the tween engine's configurable default (out-quad unless changed).
enum class Ease { Default, Linear, InQuad, OutQuad, InOutQuad, InBounce, OutBounce, InCubic, OutCubic, OutBack };

/// Eased progress for t in 0..1.
float Evaluate(Ease ease, float t);
/// The ease that `Ease::Default` stands for.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace engine

#include "engine/core/enum_names.h"

ENGINE_ENUM_NAMES(engine::Ease, {"Default", 0}, {"Linear", 1}, {"InQuad", 2}, {"OutQuad", 3},
                  {"InOutQuad", 4}, {"InBounce", 5}, {"OutBounce", 6}, {"InCubic", 7},
                  {"OutCubic", 8}, {"OutBack", 9})
