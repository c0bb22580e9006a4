/*
 * Encodes pictures into an endlessly looping GIF, one scan line at a time. Open writes the header
 * with a fixed palette and the loop block, each AddFrame appends a timed image, and Close ends the
 * file. Pixels are turned into palette indices by the same red, green, blue order that MakePalette
 * uses to lay out the colours, so the two must change together. A single line buffer is reused for
 * all rows, which keeps memory use independent of the clip's length.
 */
#include "game/run/replay_clip.h"

#include <SDL.h>
#include <gif_lib.h>

namespace game {

namespace {

// 6 reds x 7 greens x 6 blues: 252 colours, the eye being keenest on green.
constexpr int kReds = 6, kGreens = 7, kBlues = 6;

// Rounds to the nearest of the evenly spaced levels; adding 127 before dividing does the rounding.
// With 6 levels, 128 gives (640 + 127) / 255 = 3 and 255 gives 5.
int Level(std::uint8_t value, int levels) { return (value * (levels - 1) + 127) / 255; }

ColorMapObject* MakePalette() {
    // A GIF colour table has a power-of-two size, so 256 entries hold the 252 colours. White lands
    // at (5 * 7 + 6) * 6 + 5 = 251, and the last four stay black.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) return nullptr;
    for (int i = 0; i < 256; ++i) map->Colors[i] = GifColorType{0, 0, 0};
    for (int r = 0; r < kReds; ++r) {
        for (int g = 0; g < kGreens; ++g) {
            for (int b = 0; b < kBlues; ++b) {
                map->Colors[(r * kGreens + g) * kBlues + b] = GifColorType{
                    static_cast<GifByteType>(r * 255 / (kReds - 1)),
                    static_cast<GifByteType>(g * 255 / (kGreens - 1)),
                    static_cast<GifByteType>(b * 255 / (kBlues - 1))};
            }
        }
    }
    return map;
}

}  // namespace

ReplayClip::~ReplayClip() {
    if (gif_) Close();
}

bool ReplayClip::Open(const std::string& path, int width, int height, int delay_cs) {
    int code = 0;
    gif_ = EGifOpenFileName(path.c_str(), false, &code);
    if (!gif_) {
        error_ = std::string("cannot write ") + path + ": " + GifErrorString(code);
        return false;
    }
    width_ = width;
    height_ = height;
    delay_cs_ = delay_cs;
    frames_ = 0;
    line_.assign(static_cast<std::size_t>(width), 0);
    // Selects GIF89a, which the extension blocks need. It must come before the screen descriptor,
    // as giflib writes the version together with it.
    EGifSetGifVersion(gif_, true);
    ColorMapObject* palette = MakePalette();
    const bool ok = palette && EGifPutScreenDesc(gif_, width, height, 8, 0, palette) == GIF_OK;
    // giflib keeps its own copy of the palette, so this one can be freed whether or not the call
    // succeeded.
    GifFreeMapObject(palette);
    // Loop for ever (the application block browsers read for it).
    static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    if (!ok || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof kApp, kApp) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK) {
        error_ = "cannot write the clip's header to " + path;
        Close();
        return false;
    }
    return true;
}

bool ReplayClip::AddFrame(SDL_Surface& picture) {
    if (!gif_) return false;
    // The delay is stored low byte first: 300 hundredths becomes 44, then 1.
    const GifByteType control[4] = {0, static_cast<GifByteType>(delay_cs_ & 0xff),
                                    static_cast<GifByteType>(delay_cs_ >> 8), 0};
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK ||
        EGifPutImageDesc(gif_, 0, 0, width_, height_, false, nullptr) != GIF_OK) {
        error_ = "cannot write a frame of the clip";
        return false;
    }
    if (SDL_MUSTLOCK(&picture)) SDL_LockSurface(&picture);
    const int bpp = picture.format->BytesPerPixel;
    bool ok = true;
    for (int y = 0; y < height_ && ok; ++y) {
        // Nearest-pixel scaling: with a picture 1080 high and a clip 270 high, clip row 100 reads
        // source row 400.
        const int sy = y * picture.h / height_;
        const auto* row = static_cast<const std::uint8_t*>(picture.pixels) + sy * picture.pitch;
        for (int x = 0; x < width_; ++x) {
            const int sx = x * picture.w / width_;
            Uint32 pixel = 0;
            // Copies just the bytes a pixel has; a 3-byte pixel may be unaligned, and reading four
            // bytes could run past the end of the picture.
            SDL_memcpy(&pixel, row + sx * bpp, static_cast<std::size_t>(bpp));
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, picture.format, &r, &g, &b);
            line_[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(
                (Level(r, kReds) * kGreens + Level(g, kGreens)) * kBlues + Level(b, kBlues));
        }
        ok = EGifPutLine(gif_, line_.data(), width_) == GIF_OK;
    }
    if (SDL_MUSTLOCK(&picture)) SDL_UnlockSurface(&picture);
    if (!ok) {
        error_ = "cannot write a frame of the clip";
        return false;
    }
    ++frames_;
    return true;
}

bool ReplayClip::Close() {
    if (!gif_) return false;
    int code = 0;
    const bool ok = EGifCloseFile(gif_, &code) == GIF_OK;
    // Cleared so that the destructor or a second Close does not hand the same handle to giflib
    // again.
    gif_ = nullptr;
    if (!ok) error_ = std::string("cannot finish the clip: ") + GifErrorString(code);
    return ok;
}

}  // namespace game
