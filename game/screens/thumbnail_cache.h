#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game {

/// Pictures of templates (the level list's cards) rendered by the game itself and kept on disk
/// under the data folder: "<folder>/<name>-<hash>.png", where the hash is taken over the
/// template file's bytes and the picture size. A changed template gets a new picture; an
/// unchanged one reuses the file from an earlier start.
class ThumbnailCache {
public:
    /// Renders `template_path` ("levels/level_00.json") into a PNG of `width` x `height` at
    /// `out`; false when it could not.
    using Render = std::function<bool(const std::string& template_path,
                                      const std::filesystem::path& out, int width, int height)>;

    static constexpr int kWidth = 736;
    static constexpr int kHeight = 368;

    /// The folder in use, empty when thumbnails are off (tests, tools).
    static const std::filesystem::path& folder();
    static void set_folder(std::filesystem::path folder);

    /// Where the picture of a template (an asset path) belongs; empty when the folder is off or
    /// the template cannot be read.
    static std::filesystem::path FileFor(const std::string& template_path);
    /// Renders every template whose picture is missing or stale and deletes the stale pictures
    /// of the same template. Returns how many were rendered.
    static int Refresh(const std::vector<std::string>& template_paths, const Render& render);
    /// Forgets hashes read earlier (after a template file was rewritten while running).
    static void ForgetHashes();
};

}  // namespace game
