/*
 * Turns a text key into white glyph textures and keeps them in a map until they go undrawn for too
 * long. A lookup that misses picks a font, fixes the line breaks as text, renders the fill and, if
 * asked, the outline from those same lines, then uploads both through the device. Tick supplies
 * the frame number that lookups stamp on entries, so ageing depends on it being called with a
 * rising count.
 */
#include "engine/render/text_cache.h"

#include <string>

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

// The text with its line breaks made explicit: words are laid into lines no wider than
// `wrap_width` pixels by `font`, as SDL_ttf would, and a word longer than a line keeps its own.
// The outline is drawn from the same lines as the fill; left to break on its own (its glyphs
// are wider) it could break elsewhere and leave a ghost line.
std::string BreakLines(TTF_Font* font, const std::string& text, int wrap_width) {
    if (wrap_width <= 0) return text;
    std::string out, line;
    // A string that cannot be measured counts as zero wide, so it is joined to the current line
    // instead of forcing a break.
    auto width_of = [font](const std::string& s) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
    };
    std::size_t begin = 0;
    // The test is <= so that a text ending in a line break still gets its last, empty paragraph;
    // begin then becomes size + 1 and the loop ends.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(begin, end - begin);
        line.clear();
        std::size_t word_begin = 0;
        while (word_begin <= paragraph.size()) {
            std::size_t word_end = paragraph.find(' ', word_begin);
            if (word_end == std::string::npos) word_end = paragraph.size();
            const std::string word = paragraph.substr(word_begin, word_end - word_begin);
            const std::string joined = line.empty() ? word : line + " " + word;
            // The check needs a non-empty line, or a word wider than the limit would first emit an
            // empty one. With room for 100 pixels, "aaa bbb" measuring 120 puts "aaa" out and
            // starts the next line with "bbb".
            if (!line.empty() && width_of(joined) > wrap_width) {
                out += line + "\n";
                line = word;
            } else {
                line = joined;
            }
            word_begin = word_end + 1;
        }
        out += line;
        if (end < text.size()) out += "\n";
        begin = end + 1;
    }
    return out;
}

SurfacePtr RenderWhite(TTF_Font* font, const std::string& lines, TextAlign align) {
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    const SDL_Color white{255, 255, 255, 255};
    // Wrap width 0 makes SDL_ttf break at line feeds only, so the breaks already in the lines are
    // final.
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0));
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
    // Failures are not stored, so the same key is tried again on the next call.
    if (!font) return nullptr;
    const std::string lines = BreakLines(font, key.text, key.wrap_width);
    SurfacePtr fill = RenderWhite(font, lines, key.align);
    if (!fill) {
        Log::Error("text \"{}\": {}", key.text, TTF_GetError());
        return nullptr;
    }
    auto image = std::make_unique<TextImage>();
    image->fill = device_.CreateTexture(*fill);
    if (!image->fill) return nullptr;
    // If the outline font or its surface cannot be had, the image keeps outline 0 and is still
    // returned with its fill alone.
    if (key.outline > 0) {
        if (TTF_Font* outline_font = fonts_.Get(key.face, key.pixel_size, key.outline)) {
            if (SurfacePtr outline = RenderWhite(outline_font, lines, key.align)) {
                image->outline_texture = device_.CreateTexture(*outline);
                image->outline = key.outline;
            }
        }
    }
    ++build_count_;
    // Moving the unique_ptr into the map leaves the image where it is, so this pointer holds until
    // Tick erases the entry. Callers should ask again each frame rather than keep it.
    const TextImage* raw = image.get();
    entries_[key] = Entry{std::move(image), frame_};
    return raw;
}

void TextCache::Tick(std::uint64_t frame) {
    frame_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An image last used in frame 10 survives Tick(130), where the difference is exactly 120,
        // and is erased by Tick(131).
        if (frame - it->second.last_used > kKeepFrames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
