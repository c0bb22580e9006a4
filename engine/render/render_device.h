#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/texture.h"

namespace engine {

class FontCache;
class TextCache;
class SpriteCache;
struct TextImage;

/// A rectangle in screen pixels, origin at the top-left corner, y down.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

/// Insets of a 9-slice image, in pixels.
struct Borders {
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// One corner of a triangle: position in screen pixels, colour (modulates the texture), texture
/// coordinates in 0..1.
using Vertex = SDL_Vertex;

/// A vertex from engine types.
Vertex MakeVertex(Vec2 position, const Color& color, Vec2 uv = Vec2(0));
/// A colour as 8-bit channels (clamped).
SDL_Color ToSdlColor(const Color& color);

/// How the device is made.
struct RenderDeviceOptions {
    /// No window: draw into an off-screen surface with the software renderer.
    bool headless = false;
    /// Window (or surface) size in pixels.
    int width = 1280;
    int height = 720;
    /// Window position on the desktop; none: centred.
    std::optional<int> x{}, y{};
    bool fullscreen = false;
    std::string title = "Rideduzu";
    bool vsync = true;
    /// Off: the window uses the software renderer too (same pixels as headless runs).
    bool accelerated = true;
};

/// Where a window sits on the desktop and its size, in desktop coordinates.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

/// The one drawing surface of the game, over SDL2: a resizable window with an accelerated
/// renderer (software fallback), or an off-screen software surface that needs no display.
/// Everything is drawn in screen pixels, origin top-left, y down, as textured or coloured
/// triangles (SDL_RenderGeometry) plus filled rectangles. It owns every texture cache; textures
/// it hands out must not outlive it.
///
/// A frame: BeginFrame (clears) → draw calls → optional SavePng / ReadPixel → Present.
class RenderDevice {
public:
    /// A window when one can be opened; otherwise logs "no display: running headless" and
    /// returns a headless device. Null only when not even the software renderer works.
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceOptions& options);
    /// An off-screen device of `width` x `height` pixels (tests, --headless, tools).
    static std::unique_ptr<RenderDevice> CreateHeadless(int width = 1280, int height = 720);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool headless() const { return !window_; }
    /// Size of the drawing area in pixels (follows window resizes at BeginFrame).
    int width() const { return width_; }
    int height() const { return height_; }
    /// The window's place, size and full-screen state; none when headless. In full screen the
    /// place and size are those it returns to.
    std::optional<WindowGeometry> window_geometry() const;
    /// Switches between a desktop-sized full screen and the window (no-op headless).
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen();
    /// The window, or null when headless (the input layer reads events for it).
    SDL_Window* sdl_window() const { return window_.get(); }
    SDL_Renderer* sdl_renderer() const { return renderer_.get(); }
    /// Frames begun so far.
    std::uint64_t frame() const { return frame_; }

    // Frame.
    void set_clear_color(const Color& color) { clear_color_ = color; }
    const Color& clear_color() const { return clear_color_; }
    /// Starts a frame: reads the output size, drops the clip stack, clears, ages the caches.
    void BeginFrame();
    /// Fills the whole target with the clear colour (the clip does not apply).
    void Clear();
    /// Shows the frame (windowed); headless it only finishes the frame.
    void Present();

    // Drawing, in screen pixels. Alpha blending is on for everything.
    /// Triangles; `texture` null draws vertex colours only. With no indices, every three
    /// vertices make a triangle.
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices = {});
    void FillRect(const RectF& rect, const Color& color);
    /// `src` in texture pixels (whole texture when null).
    void DrawTexture(const Texture& texture, const RectF& dst, const Color& tint = Color::White(),
                     const RectF* src = nullptr);
    /// A texture on a quad of `size` pixels centred at `center`, turned `angle` degrees
    /// counter-clockwise as seen on screen, optionally mirrored.
    void DrawTextureRotated(const Texture& texture, Vec2 center, Vec2 size, float angle,
                            const Color& tint = Color::White(), bool flip_x = false,
                            bool flip_y = false);
    /// A 9-slice image: corners keep `dst_borders` pixels, edges and centre stretch. `src_borders`
    /// are the insets in texture pixels.
    void DrawNineSlice(const Texture& texture, const Borders& src_borders, const RectF& dst,
                       const Borders& dst_borders, const Color& tint = Color::White());
    /// A text image from texts(): the outline (if any) in `outline_color` under the fill in
    /// `color`, its top-left corner at `top_left`, scaled by `scale`.
    void DrawText(const TextImage& text, Vec2 top_left, const Color& color,
                  const Color& outline_color = Color::Black(), float scale = 1.0f);

    // Clipping (scroll views). Each push intersects with the current clip.
    void PushClip(const SDL_Rect& rect);
    void PopClip();
    /// The current clip, or the whole target when nothing is pushed.
    SDL_Rect current_clip() const;

    // Textures and caches.
    /// A texture with the pixels of `surface` (blending on, linear filtering). Null on failure.
    std::unique_ptr<Texture> CreateTexture(SDL_Surface& surface) const;
    /// A white disc of 64 x 64 pixels with a soft edge (particles, dots); owned by the device.
    const Texture* WhiteDisc();
    FontCache& fonts() { return *fonts_; }
    TextCache& texts() { return *texts_; }
    SpriteCache& sprites() { return *sprites_; }

    // Reading back what was drawn this frame (call before Present).
    /// Writes the drawing area as a PNG file; false (and a log line) on failure.
    bool SavePng(const std::string& path);
    /// Writes the part `area` of the drawing area (pixels, clipped to it), scaled to `width` x
    /// `height`, as a PNG file; false (and a log line) on failure. Previews and thumbnails.
    bool SavePngScaled(const std::string& path, SDL_Rect area, int width, int height);
    /// One pixel of the drawing area; transparent black outside it.
    SDL_Color ReadPixel(int x, int y);
    /// The whole drawing area as a 32-bit RGBA surface.
    SurfacePtr ReadPixels();

private:
    RenderDevice() = default;
    void InitCaches();
    void ApplyClip();

    WindowPtr window_;
    std::optional<WindowGeometry> windowed_;  // the window to return to from full screen
    SurfacePtr target_;  // headless only
    RendererPtr renderer_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t frame_ = 0;
    Color clear_color_ = Color::Black();
    std::vector<SDL_Rect> clips_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<Texture> white_disc_;
};

}  // namespace engine
