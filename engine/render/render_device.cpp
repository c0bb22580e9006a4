/*
 * Wraps an SDL renderer that draws either to a window or, when there is no usable display, to a
 * surface in memory. A frame runs from BeginFrame through the draw calls to Present, and the
 * picture can be read back or saved as PNG. The textured helpers build vertices and hand them to
 * DrawGeometry, which picks between a plain scaled copy and triangles. A stack of clip rectangles
 * is mirrored into SDL on each change and also tells DrawGeometry what part of a large picture is
 * visible. The caches for fonts, texts and sprites depend on the renderer, which sets the order of
 * creation and destruction.
 */
#include "engine/render/render_device.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <optional>

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/render/font_cache.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"

namespace engine {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The dummy and offscreen drivers open "windows" that nobody sees; a headless surface is the
// honest equivalent and reads back the same way.
bool IsInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives null when no video driver is running.
    if (!driver) return true;
    const std::string name = driver;
    return name == "dummy" || name == "offscreen" || name == "evdev";
}

}  // namespace

Vertex MakeVertex(Vec2 position, const Color& color, Vec2 uv) {
    return Vertex{SDL_FPoint{position.x, position.y}, ToSdlColor(color), SDL_FPoint{uv.x, uv.y}};
}

SDL_Color ToSdlColor(const Color& color) {
    return SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

// Tries for a window and falls back to a headless device at whatever step fails, so the caller
// gets null only if the headless device cannot be made either.
std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceOptions& options) {
    if (!options.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (!IsInvisibleDriver()) {
                Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
                if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
                WindowPtr window(SDL_CreateWindow(
                    options.title.c_str(), options.x.value_or(SDL_WINDOWPOS_CENTERED),
                    options.y.value_or(SDL_WINDOWPOS_CENTERED), options.width, options.height,
                    flags));
                if (window) {
                    // Declared after the window, so on a failed attempt it is destroyed before the
                    // window it belongs to.
                    RendererPtr renderer;
                    if (options.accelerated) {
                        Uint32 flags = SDL_RENDERER_ACCELERATED;
                        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
                        renderer.reset(SDL_CreateRenderer(window.get(), -1, flags));
                    }
                    // Reached with no renderer when acceleration was not asked for or could not be
                    // had.
                    if (!renderer) {
                        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
                    }
                    if (renderer) {
                        std::unique_ptr<RenderDevice> device(new RenderDevice());
                        device->window_ = std::move(window);
                        if (options.fullscreen) {
                            // A device that starts full screen has no earlier window to measure,
                            // so the requested geometry is recorded as the one to report. A
                            // position that was not given becomes 0.
                            device->windowed_ = WindowGeometry{options.x.value_or(0),
                                                               options.y.value_or(0),
                                                               options.width, options.height};
                        }
                        device->renderer_ = std::move(renderer);
                        device->InitCaches();
                        return device;
                    }
                }
            }
            // Balances the SDL_InitSubSystem above. The window and renderer of the failed attempt
            // are already gone here, because their scope has ended. On success the subsystem stays
            // up and the destructor releases it.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        Log::Info("no display: running headless");
    }
    return CreateHeadless(options.width, options.height);
}

// Builds a device that draws in software into its own surface. The renderer keeps using that
// surface, so target_ has to outlive renderer_.
std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    // SDL needs a real area to draw on, so sizes below 1 are raised to 1.
    device->target_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                         32, SDL_PIXELFORMAT_ARGB8888));
    if (!device->target_) {
        Log::Error("render device: cannot create a {}x{} surface: {}", width, height,
                   SDL_GetError());
        return nullptr;
    }
    device->renderer_.reset(SDL_CreateSoftwareRenderer(device->target_.get()));
    if (!device->renderer_) {
        Log::Error("render device: no software renderer: {}", SDL_GetError());
        return nullptr;
    }
    device->InitCaches();
    return device;
}

// Gives the geometry to restore later, not the one on screen: while full screen it reports the
// remembered window with the fullscreen flag set. Without a window there is nothing to report.
std::optional<WindowGeometry> RenderDevice::window_geometry() const {
    if (!window_) return std::nullopt;
    WindowGeometry g;
    // SDL's desktop full-screen flag contains the bit of the plain one, so a nonzero test accepts
    // both modes.
    g.fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (g.fullscreen) return windowed_ ? WindowGeometry{windowed_->x, windowed_->y,
                                                        windowed_->width, windowed_->height, true}
                                       : g;
    SDL_GetWindowPosition(window_.get(), &g.x, &g.y);
    SDL_GetWindowSize(window_.get(), &g.width, &g.height);
    return g;
}

// Has no effect on a headless device or when the mode is already the wanted one. A failed switch
// is logged and the window stays as it is.
void RenderDevice::SetFullscreen(bool fullscreen) {
    if (!window_) return;
    const bool now = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (now == fullscreen) return;
    // Remember the window to come back to: SDL reports the desktop's size while full screen.
    if (fullscreen) windowed_ = window_geometry();
    if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("render device: cannot switch full screen: {}", SDL_GetError());
    }
}

void RenderDevice::ToggleFullscreen() {
    if (auto g = window_geometry()) SetFullscreen(!g->fullscreen);
}

// Needs renderer_ to be set, so both creation paths call it last. A font library that fails to
// start is logged but does not stop the device from being made.
void RenderDevice::InitCaches() {
    if (TTF_Init() != 0) Log::Error("render device: SDL_ttf: {}", TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    // The output size is in pixels and can be larger than the window size on a high-density
    // display.
    SDL_GetRendererOutputSize(renderer_.get(), &width_, &height_);
    fonts_ = std::make_unique<FontCache>();
    // The text cache is built on the font cache, so the fonts come first here and go last in the
    // destructor.
    texts_ = std::make_unique<TextCache>(*this, *fonts_);
    sprites_ = std::make_unique<SpriteCache>(*this);
}

RenderDevice::~RenderDevice() {
    // Textures and fonts go before the renderer and TTF that made them.
    white_disc_.reset();
    sprites_.reset();
    texts_.reset();
    fonts_.reset();
    renderer_.reset();
    target_.reset();
    // A window exists just when Create started the video subsystem and kept it, so the release is
    // tied to it. A headless device did not start it.
    if (window_) {
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TTF_Quit();
}

// Must come before the frame's drawing: it takes in a resized window, drops clips left over from
// the last frame, clears the picture and passes the new frame number to the caches.
void RenderDevice::BeginFrame() {
    ++frame_;
    // The size is fixed from here until the next BeginFrame; current_clip, ReadPixels and
    // ReadPixel rely on it.
    SDL_GetRendererOutputSize(renderer_.get(), &width_, &height_);
    clips_.clear();
    ApplyClip();
    Clear();
    texts_->Tick(frame_);
    sprites_->Tick(frame_);
}

void RenderDevice::Clear() {
    const SDL_Color c = ToSdlColor(clear_color_);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_.get());
}

void RenderDevice::Present() {
    SDL_RenderPresent(renderer_.get());
}

namespace {

// A textured quad that is an upright rectangle with one colour, its texture mapped straight (or
// mirrored): drawn as a scaled copy. SDL 2.26's software triangle filler reads outside the
// texture when such a quad covers most of the screen (noise on full-screen pictures, sometimes a
// crash), while its scaled copy is exact.
struct UprightQuad {
    SDL_FRect dst;
    SDL_Rect src;
    SDL_RendererFlip flip;
    SDL_Color color;
};

// Recognises geometry that a scaled copy can draw, and returns nothing for the rest, which then
// goes to SDL as triangles. It works on six corners in drawing order, so both input forms pass the
// same tests.
std::optional<UprightQuad> AsUprightQuad(const Texture& texture, std::span<const Vertex> vertices,
                                         std::span<const int> indices) {
    // Two triangles, as 4 vertices with 6 indices or as 6 vertices.
    std::array<Vertex, 6> v;
    if (vertices.size() == 4 && indices.size() == 6) {
        for (std::size_t i = 0; i < 6; ++i) {
            if (indices[i] < 0 || indices[i] > 3) return std::nullopt;
            v[i] = vertices[static_cast<std::size_t>(indices[i])];
        }
    } else if (vertices.size() == 6 && indices.empty()) {
        std::copy(vertices.begin(), vertices.end(), v.begin());
    } else {
        return std::nullopt;
    }
    auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const Vertex& p : v) {
        // A copy takes a single tint, so a colour gradient rules it out.
        if (!same(p.color, v[0].color)) return std::nullopt;
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    // With at least a pixel between the sides, a corner cannot count as both left and right, or
    // both top and bottom, in the tests below.
    if (x1 - x0 < 1 || y1 - y0 < 1) return std::nullopt;
    // Every corner on the rectangle, and u following x alone, v following y alone.
    float u_at_x0 = -1, u_at_x1 = -1, v_at_y0 = -1, v_at_y1 = -1;
    for (const Vertex& p : v) {
        const bool left = p.position.x == x0, right = p.position.x == x1;
        const bool top = p.position.y == y0, bottom = p.position.y == y1;
        if ((!left && !right) || (!top && !bottom)) return std::nullopt;
        // Each side remembers the first texture coordinate seen on it, and later corners on that
        // side must match exactly. Since -1 stands for not seen yet, negative coordinates end up
        // refused by the check after the loop.
        float& u = left ? u_at_x0 : u_at_x1;
        float& w = top ? v_at_y0 : v_at_y1;
        if (u >= 0 && u != p.tex_coord.x) return std::nullopt;
        if (w >= 0 && w != p.tex_coord.y) return std::nullopt;
        u = p.tex_coord.x;
        w = p.tex_coord.y;
    }
    if (u_at_x0 < 0 || u_at_x1 < 0 || v_at_y0 < 0 || v_at_y1 < 0) return std::nullopt;
    // Each triangle holds three different corners, and the two leave out opposite corners, so
    // together they cover the rectangle once.
    auto corner = [&](const Vertex& p) {
        // Numbers the corners 0 top left, 1 top right, 2 bottom left, 3 bottom right, so that
        // opposite corners differ in both bits.
        return (p.position.x == x1 ? 1 : 0) + (p.position.y == y1 ? 2 : 0);
    };
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        // For the order 0, 1, 2, 0, 2, 3 round the quad from the top left, the first triangle sees
        // corners 0, 1 and 3 and misses 2, while the second sees 0, 3 and 2 and misses 1. 2 ^ 1 is
        // 3, so the quad is accepted.
        for (int k = 0; k < 3; ++k) seen |= 1 << corner(v[static_cast<std::size_t>(t * 3 + k)]);
        // Fewer than three different corners means a triangle without area.
        if (std::popcount(static_cast<unsigned>(seen)) != 3) return std::nullopt;
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 15));
    }
    if ((missing[0] ^ missing[1]) != 3) return std::nullopt;
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const float ua = std::min(u_at_x0, u_at_x1), ub = std::max(u_at_x0, u_at_x1);
    const float va = std::min(v_at_y0, v_at_y1), vb = std::max(v_at_y0, v_at_y1);
    UprightQuad q;
    q.dst = {x0, y0, x1 - x0, y1 - y0};
    // Back from texture coordinates to whole texels: 0.25 to 0.75 on a picture 64 wide gives x 16
    // and width 32.
    q.src = {static_cast<int>(std::lround(ua * tw)), static_cast<int>(std::lround(va * th)),
             static_cast<int>(std::lround((ub - ua) * tw)),
             static_cast<int>(std::lround((vb - va) * th))};
    // A source that rounds to no texels cannot be copied, so such a quad stays as triangles.
    if (q.src.w <= 0 || q.src.h <= 0) return std::nullopt;
    // A coordinate that falls from left to right, or from top to bottom, means the picture is
    // mirrored on that axis.
    q.flip = static_cast<SDL_RendererFlip>((u_at_x0 > u_at_x1 ? SDL_FLIP_HORIZONTAL : 0) |
                                           (v_at_y0 > v_at_y1 ? SDL_FLIP_VERTICAL : 0));
    q.color = v[0].color;
    return q;
}

// Narrows a scaled copy to the texels that land inside [view_lo, view_hi) along one axis. Whole
// texels are kept, and the destination moves with them, so every texel lands on the same
// pixels as before; what hangs over the view by less than a texel is clipped by the renderer.
// False when nothing is inside.
bool ClipAxis(float& dst_pos, float& dst_size, int& src_pos, int& src_size, float view_lo,
              float view_hi) {
    // Pixels per texel. AsUprightQuad has already refused empty sources, so src_size is above
    // zero.
    const float scale = dst_size / static_cast<float>(src_size);
    const float lo = std::max(view_lo, dst_pos), hi = std::min(view_hi, dst_pos + dst_size);
    if (hi <= lo) return false;
    // Rounded outwards to whole texels. A destination from -305 with size 1000, showing 100 texels
    // in a view from 0 to 800, has scale 10: first is 30 and last is 100, so it becomes -5 with
    // size 700, showing 70 texels from texel 30 on.
    const int first = std::clamp(static_cast<int>(std::floor((lo - dst_pos) / scale)), 0, src_size);
    const int last = std::clamp(static_cast<int>(std::ceil((hi - dst_pos) / scale)), first, src_size);
    // Fully visible: the numbers are left untouched, which avoids needless rounding.
    if (first == 0 && last == src_size) return true;
    if (last <= first) return false;
    dst_pos += static_cast<float>(first) * scale;
    dst_size = static_cast<float>(last - first) * scale;
    src_pos += first;
    src_size = last - first;
    return true;
}

}  // namespace

// The meeting point of the textured draws. An upright textured quad becomes a scaled copy cut down
// to the current clip; other geometry goes to SDL as triangles, with or without a texture.
void RenderDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    if (vertices.empty()) return;
    if (texture) {
        // Mirrored quads stay triangles: a mirrored copy goes through a temporary picture of the
        // whole destination, which for a sky many screens wide is far too big.
        auto quad = AsUprightQuad(*texture, vertices, indices);
        if (quad && quad->flip == SDL_FLIP_NONE) {
            // The software renderer stretches the whole destination into a temporary picture
            // before clipping: a backdrop many screens wide would cost that every frame.
            const SDL_Rect view = current_clip();
            if (!ClipAxis(quad->dst.x, quad->dst.w, quad->src.x, quad->src.w,
                          static_cast<float>(view.x), static_cast<float>(view.x + view.w)) ||
                !ClipAxis(quad->dst.y, quad->dst.h, quad->src.y, quad->src.h,
                          static_cast<float>(view.y), static_cast<float>(view.y + view.h))) {
                // Nothing of the quad lies inside the clip, so there is nothing to draw.
                return;
            }
            SDL_Texture* t = texture->sdl();
            SDL_SetTextureColorMod(t, quad->color.r, quad->color.g, quad->color.b);
            SDL_SetTextureAlphaMod(t, quad->color.a);
            SDL_RenderCopyF(renderer_.get(), t, &quad->src, &quad->dst);
            // The tint is stored in the texture itself, which other draws share, so it is set back
            // to neutral after the copy.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            return;
        }
    }
    // Without indices SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(renderer_.get(), texture ? texture->sdl() : nullptr, vertices.data(),
                       static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

// Transparent colours mix with what is already drawn, thanks to the blend mode set in InitCaches.
void RenderDevice::FillRect(const RectF& rect, const Color& color) {
    const SDL_Color c = ToSdlColor(color);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_.get(), &r);
}

// The source rectangle is in texels, and null means the whole picture. Going through DrawGeometry
// gives it the scaled copy and the clipping of large pictures.
void RenderDevice::DrawTexture(const Texture& texture, const RectF& dst, const Color& tint,
                               const RectF* src) {
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    const RectF s = src ? *src : RectF{0, 0, tw, th};
    const float u0 = s.x / tw, v0 = s.y / th, u1 = (s.x + s.w) / tw, v1 = (s.y + s.h) / th;
    const SDL_Color c = ToSdlColor(tint);
    const Vertex quad[4] = {
        {{dst.x, dst.y}, c, {u0, v0}},
        {{dst.x + dst.w, dst.y}, c, {u1, v0}},
        {{dst.x + dst.w, dst.y + dst.h}, c, {u1, v1}},
        {{dst.x, dst.y + dst.h}, c, {u0, v1}},
    };
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(&texture, quad, kQuad);
}

void RenderDevice::DrawTextureRotated(const Texture& texture, Vec2 center, Vec2 size, float angle,
                                      const Color& tint, bool flip_x, bool flip_y) {
    const float a = angle * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // Screen y points down, so a counter-clockwise turn on screen maps (x, y) to
    // (x cos + y sin, -x sin + y cos).
    auto corner = [&](float x, float y) {
        // At 90 degrees the cosine is 0 and the sine 1, so the point (hx, 0) lands at hx above the
        // centre.
        return SDL_FPoint{center.x + x * c + y * s, center.y - x * s + y * c};
    };
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Swapping the texture coordinates mirrors the picture while the corners stay in place. With
    // angle 0 and no flip the quad is exactly upright and DrawGeometry can copy it.
    const float u0 = flip_x ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flip_y ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const SDL_Color col = ToSdlColor(tint);
    const Vertex quad[4] = {
        {corner(-hx, -hy), col, {u0, v0}},
        {corner(hx, -hy), col, {u1, v0}},
        {corner(hx, hy), col, {u1, v1}},
        {corner(-hx, hy), col, {u0, v1}},
    };
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(&texture, quad, kQuad);
}

// Draws a picture as a 3 by 3 grid whose corners keep the size given by dst_borders while the
// edges and the middle stretch. src_borders are in texels of the picture and dst_borders in the
// units of dst.
void RenderDevice::DrawNineSlice(const Texture& texture, const Borders& src_borders,
                                 const RectF& dst, const Borders& dst_borders, const Color& tint) {
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    Borders d = dst_borders;
    // A panel smaller than its corners shrinks the corners rather than folding them over.
    if (d.left + d.right > dst.w && d.left + d.right > 0) {
        // Corners of 20 and 20 in a width of 30 give k = 0.75, so they become 15 and 15 and the
        // middle column has no width.
        const float k = dst.w / (d.left + d.right);
        d.left *= k;
        d.right *= k;
    }
    if (d.top + d.bottom > dst.h && d.top + d.bottom > 0) {
        const float k = dst.h / (d.top + d.bottom);
        d.top *= k;
        d.bottom *= k;
    }
    const float xs[4] = {dst.x, dst.x + d.left, dst.x + dst.w - d.right, dst.x + dst.w};
    const float ys[4] = {dst.y, dst.y + d.top, dst.y + dst.h - d.bottom, dst.y + dst.h};
    const float us[4] = {0, src_borders.left / tw, 1 - src_borders.right / tw, 1};
    const float vs[4] = {0, src_borders.top / th, 1 - src_borders.bottom / th, 1};
    const SDL_Color col = ToSdlColor(tint);
    Vertex verts[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) verts[j * 4 + i] = {{xs[i], ys[j]}, col, {us[i], vs[j]}};
    }
    // Nine cells of two triangles with three indices each make 54.
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // The vertices form rows of four, so a + 1 is the one to the right, a + 4 the one
            // below and a + 5 the one diagonally across.
            const int a = j * 4 + i;
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) indices[n++] = k;
        }
    }
    DrawGeometry(&texture, verts, std::span<const int>(indices, n));
}

// The outline is drawn first so that the fill covers it. top_left is the corner of the outlined
// picture, and the fill moves in by the outline's scaled thickness to sit centred on it. Without a
// fill nothing is drawn, not even the outline.
void RenderDevice::DrawText(const TextImage& text, Vec2 top_left, const Color& color,
                            const Color& outline_color, float scale) {
    if (!text.fill) return;
    if (text.outline_texture) {
        const Texture& o = *text.outline_texture;
        DrawTexture(o, {top_left.x, top_left.y, o.width() * scale, o.height() * scale},
                    outline_color);
    }
    const Texture& f = *text.fill;
    const float inset = static_cast<float>(text.outline) * scale;
    DrawTexture(f, {top_left.x + inset, top_left.y + inset, f.width() * scale, f.height() * scale},
                color);
}

// The new rectangle is cut to the current one, so a nested clip cannot reveal what an outer clip
// hides.
void RenderDevice::PushClip(const SDL_Rect& rect) {
    const SDL_Rect current = current_clip();
    SDL_Rect clipped{};
    // An empty overlap is still pushed, so that the matching PopClip removes this entry and not
    // the one of the outer clip.
    if (!SDL_IntersectRect(&current, &rect, &clipped)) clipped = SDL_Rect{0, 0, 0, 0};
    clips_.push_back(clipped);
    ApplyClip();
}

// Popping an empty stack is harmless and leaves clipping off.
void RenderDevice::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

// With no clip pushed, the whole output counts as the clip, so callers get a real rectangle to
// intersect with.
SDL_Rect RenderDevice::current_clip() const {
    return clips_.empty() ? SDL_Rect{0, 0, width_, height_} : clips_.back();
}

void RenderDevice::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        return;
    }
    SDL_Rect r = clips_.back();
    // SDL treats an empty clip rectangle as "no clipping"; an off-screen pixel clips everything.
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-1, -1, 1, 1};
    SDL_RenderSetClipRect(renderer_.get(), &r);
}

// The pixels are copied into the new texture, so the caller keeps the surface and may free it
// afterwards. Returns null on failure.
std::unique_ptr<Texture> RenderDevice::CreateTexture(SDL_Surface& surface) const {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.get(), &surface));
    if (!texture) {
        Log::Error("render device: cannot make a texture: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Linear filtering smooths pictures drawn at a size other than their own.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return std::make_unique<Texture>(std::move(texture), surface.w, surface.h);
}

// Made on first use and kept until the device goes; the pointer belongs to the device. A failed
// attempt leaves nothing stored, so the next call tries again.
const Texture* RenderDevice::WhiteDisc() {
    if (white_disc_) return white_disc_.get();
    constexpr int kSize = 64;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured from the pixel's centre. At the middle of the left rim the distance is
            // about 31.5 of a radius of 32, so alpha is about one half.
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // One pixel of soft edge at the rim.
            const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Rows are found by pitch, in bytes, because SDL may pad them beyond the pixels' own
            // width.
            Uint8* p = pixels + y * surface->pitch + x * 4;
            // White is written even where alpha is 0, so linear filtering at the rim does not mix
            // in a dark colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(std::lround(a * 255));
        }
    }
    white_disc_ = CreateTexture(*surface);
    return white_disc_.get();
}

// Copies the whole output into a new surface owned by the caller, or gives null. Call it after
// drawing and before Present, since SDL does not promise the back buffer's contents after
// presenting.
SurfacePtr RenderDevice::ReadPixels() {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        Log::Error("render device: cannot read pixels: {}", SDL_GetError());
        return nullptr;
    }
    return surface;
}

bool RenderDevice::SavePng(const std::string& path) {
    SurfacePtr surface = ReadPixels();
    if (!surface) return false;
    // The drawn frame is opaque where the clear colour is; a PNG viewer must not show holes.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    // An error in making the folders is not reported here; it shows up as a failed write just
    // below.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::Error("render device: cannot write {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

// Saves a part of the frame stretched to width by height. The area is first cut to the frame, and
// what is left fills the whole picture, so an area hanging over the edge changes the proportions.
bool RenderDevice::SavePngScaled(const std::string& path, SDL_Rect area, int width, int height) {
    SurfacePtr frame = ReadPixels();
    if (!frame || width <= 0 || height <= 0) return false;
    SDL_Rect whole{0, 0, frame->w, frame->h};
    SDL_Rect src;
    if (!SDL_IntersectRect(&area, &whole, &src)) return false;
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled) return false;
    // Without blending, the pixels replace those of the new surface, alpha included, instead of
    // being mixed with its empty contents.
    SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 0, width, height};
    if (SDL_BlitScaled(frame.get(), &src, scaled.get(), &dst) != 0) {
        Log::Error("render device: cannot scale a picture for {}: {}", path, SDL_GetError());
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(scaled.get(), path.c_str()) != 0) {
        Log::Error("render device: cannot write {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

// Transparent black stands for both a point outside the output and a failed read, so a caller
// cannot tell these from a pixel that really has that value.
SDL_Color RenderDevice::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return SDL_Color{0, 0, 0, 0};
    Uint8 rgba[4] = {0, 0, 0, 0};
    const SDL_Rect r{x, y, 1, 1};
    // The pitch of 4 bytes fits the single RGBA pixel being read.
    if (SDL_RenderReadPixels(renderer_.get(), &r, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) {
        return SDL_Color{0, 0, 0, 0};
    }
    return SDL_Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace engine
