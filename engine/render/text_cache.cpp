#include "engine/render/text_cache.h"

#include "engine/core/log.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {

int WrapAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

SurfacePtr RenderWhite(TTF_Font* font, const TextKey& key) {
    TTF_SetFontWrappedAlign(font, WrapAlign(key.align));
    const SDL_Color white{255, 255, 255, 255};
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white,
                                                     static_cast<Uint32>(key.wrap_width)));
}

}  // namespace

TextCache::TextCache(RenderDevice& device, FontCache& fonts) : device_(device), fonts_(fonts) {}
TextCache::~TextCache() = default;

const TextImage* TextCache::Get(const TextKey& key) {
    if (key.text.empty()) return nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.last_used = frame_;
        return it->second.image.get();
    }
    TTF_Font* font = fonts_.Get(key.face, key.pixel_size);
    if (!font) return nullptr;
    SurfacePtr fill = RenderWhite(font, key);
    if (!fill) {
        Log::Error("text \"{}\": {}", key.text, TTF_GetError());
        return nullptr;
    }
    auto image = std::make_unique<TextImage>();
    image->fill = device_.CreateTexture(*fill);
    if (!image->fill) return nullptr;
    if (key.outline > 0) {
        if (TTF_Font* outline_font = fonts_.Get(key.face, key.pixel_size, key.outline)) {
            if (SurfacePtr outline = RenderWhite(outline_font, key)) {
                image->outline_texture = device_.CreateTexture(*outline);
                image->outline = key.outline;
            }
        }
    }
    ++build_count_;
    const TextImage* raw = image.get();
    entries_[key] = Entry{std::move(image), frame_};
    return raw;
}

void TextCache::Tick(std::uint64_t frame) {
    frame_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.last_used > kKeepFrames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
