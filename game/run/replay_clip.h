#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;
struct SDL_Surface;

namespace game {

/// A looping animated GIF written frame by frame with giflib: each frame is a rendered picture
/// scaled to the clip's size and mapped to one fixed colour cube, so frames stream to the file
/// as they come.
class ReplayClip {
public:
    ReplayClip() = default;
    ~ReplayClip();
    ReplayClip(const ReplayClip&) = delete;
    ReplayClip& operator=(const ReplayClip&) = delete;

    /// Starts `path` at `width` x `height` pixels, each frame shown `delay_cs` hundredths of a
    /// second; false (and `error()`) when the file cannot be written.
    bool Open(const std::string& path, int width, int height, int delay_cs);
    /// Adds a picture (any size and pixel format; scaled to the clip).
    bool AddFrame(SDL_Surface& picture);
    /// Finishes the file; false when a write failed on the way.
    bool Close();

    int frames() const { return frames_; }
    const std::string& error() const { return error_; }

private:
    GifFileType* gif_ = nullptr;
    int width_ = 0, height_ = 0, delay_cs_ = 0, frames_ = 0;
    std::vector<std::uint8_t> line_;
    std::string error_;
};

}  // namespace game
