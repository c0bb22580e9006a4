#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace game {

/// Renders a level template as one picture through the game's own renderer: the level is built
/// at the origin beside whatever is loaded, framed by the camera around everything it draws
/// (its drifting backdrop aside), drawn once without a physics step, saved and taken down again.
/// Call it between frames; nothing of the level survives it.
bool RenderLevelPreview(engine::Engine& engine, const std::string& template_path,
                        const std::filesystem::path& out, int width, int height);

}  // namespace game
