/*
 * Turns art files into sprites that keep their encoded bytes and know their native size. Load
 * reads the file and hands it to FromData, which finds the size, takes an id and applies the
 * optional side file. An SVG's size normally comes from its header text alone, with a full decode
 * as the fallback, while bitmaps are decoded at once. Pixels are not kept: Rasterise decodes the
 * stored bytes again on each call.
 */
#include "engine/render/sprite.h"

#include <atomic>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Atomic, so loads on different threads get different ids. It starts at 1, which leaves 0 for a
// sprite that has no id yet.
std::atomic<std::uint64_t> next_sprite_id{1};

// Only `s` is lowered, so `suffix` must be given in lower case: "A.SVG" matches ".svg".
bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) !=
            suffix[i]) {
            return false;
        }
    }
    return true;
}

// Decodes file contents; the SVG loader takes a size (0 x 0: the file's own), bitmaps ignore it.
SurfacePtr Decode(const std::string& bytes, bool vector, int width, int height) {
    // The stream reads straight from `bytes` without copying, so the string must stay alive until
    // the decode is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SurfacePtr surface(vector ? (width > 0 || height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height)
                                                         : IMG_LoadSVG_RW(rw))
                              : IMG_Load_RW(rw, 0));
    // The loaders above leave the stream open (the 0 passed to IMG_Load_RW asks for that), so it
    // is closed once here, whether or not decoding worked.
    SDL_RWclose(rw);
    return surface;
}

// The width and height attributes of the opening <svg> tag, in plain numbers or pixels; none
// when the tag has no such pair (percentages, other units, no tag).
std::optional<std::pair<int, int>> SvgHeaderSize(const std::string& bytes) {
    const std::size_t open = bytes.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = bytes.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string tag = bytes.substr(open, close - open);
    // Returns 0 for anything but a quoted whole number, which makes the function give no size and
    // the caller decode the file instead.
    auto attribute = [&tag](const char* name) -> int {
        // The leading space keeps "width=" from matching inside "stroke-width=".
        const std::string key = std::string(" ") + name + "=";
        const std::size_t at = tag.find(key);
        if (at == std::string::npos) return 0;
        std::size_t i = at + key.size();
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return 0;
        const char quote = tag[i++];
        const std::size_t end = tag.find(quote, i);
        if (end == std::string::npos) return 0;
        std::string value = tag.substr(i, end - i);
        if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
        // At most six digits, so n stays below 1,000,000 and cannot overflow. "120px" has become
        // "120" by now; "12.5" and "100%" fail on the first character that is not a digit.
        if (value.empty() || value.size() > 6) return 0;
        int n = 0;
        for (char c : value) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    const int w = attribute("width"), h = attribute("height");
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::make_pair(w, h);
}

// Read by FromData at each load, so a change affects only sprites loaded afterwards.
bool check_on_load = false;

}  // namespace

void Sprite::SetCheckOnLoad(bool check) { check_on_load = check; }

std::shared_ptr<const Sprite> Sprite::Load(const std::string& path, AssetErrors& errors) {
    std::ifstream in(Assets::Resolve(path), std::ios::binary);
    if (!in) {
        AssetErrors::Scope scope(errors, path, "", "");
        errors.Add("missing art file (looked in " + Assets::root().string() + ")");
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return FromData(path, bytes.str(), errors);
}

std::shared_ptr<const Sprite> Sprite::FromData(const std::string& path, std::string bytes,
                                               AssetErrors& errors) {
    // The constructor is private, which rules out make_shared; a member may call new itself.
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->path_ = path;
    sprite->bytes_ = std::move(bytes);
    sprite->vector_ = EndsWith(path, ".svg");
    // An SVG states its size in its header: rasterising every picture at start-up only to learn
    // it cost most of the start-up. It is rasterised when first drawn, at the size drawn.
    std::optional<std::pair<int, int>> header;
    if (sprite->vector_ && !check_on_load) header = SvgHeaderSize(sprite->bytes_);
    if (header) {
        sprite->width_ = header->first;
        sprite->height_ = header->second;
    } else {
        // Decoded only to learn the size and confirm that the file is readable; the surface is
        // released at the end of this block.
        SurfacePtr native = Decode(sprite->bytes_, sprite->vector_, 0, 0);
        if (!native || native->w <= 0 || native->h <= 0) {
            AssetErrors::Scope scope(errors, path, "", "");
            errors.Add(std::string("cannot read art file: ") + IMG_GetError());
            return nullptr;
        }
        sprite->width_ = native->w;
        sprite->height_ = native->h;
    }
    // Taken only once the size is known, so a failed load uses up no id.
    sprite->id_ = next_sprite_id++;

    // Problems in the side file are reported but do not fail the load. A pixels_per_unit of 0, for
    // example, adds an error and leaves the default of 100.
    const std::string side = path + ".json";
    if (Assets::Exists(side)) {
        if (auto json = Assets::LoadJson(side, errors)) {
            AssetErrors::Scope scope(errors, side, "", "");
            if (auto it = json->find("pixels_per_unit"); it != json->end()) {
                if (it->is_number() && it->get<float>() > 0) {
                    sprite->pixels_per_unit_ = it->get<float>();
                } else {
                    errors.AddField("pixels_per_unit", "expected a positive number");
                }
            }
            if (auto it = json->find("border"); it != json->end()) {
                if (it->is_array() && it->size() == 4 && (*it)[0].is_number()) {
                    sprite->border_ = Borders{(*it)[0].get<float>(), (*it)[1].get<float>(),
                                              (*it)[2].get<float>(), (*it)[3].get<float>()};
                } else {
                    errors.AddField("border", "expected [left, top, right, bottom] in pixels");
                }
            }
        }
    }
    return sprite;
}

Vec2 Sprite::world_size() const {
    // The divisor is positive, since the loader accepts nothing else: 200 x 100 px at 100 px per
    // unit is 2 x 1 units.
    return Vec2(static_cast<float>(width_), static_cast<float>(height_)) / pixels_per_unit_;
}

bool Sprite::sliced() const {
    return border_.left > 0 || border_.top > 0 || border_.right > 0 || border_.bottom > 0;
}

SurfacePtr Sprite::Rasterise(int width, int height) const {
    // An SVG sized from its header is parsed in full for the first time here, so a broken body can
    // first show up as this log line.
    SurfacePtr surface = Decode(bytes_, vector_, width, height);
    if (!surface) Log::Error("art file '{}': {}", path_, IMG_GetError());
    return surface;
}

void RegisterSpriteLoader() {
    Assets::RegisterLoader<Sprite>(
        [](const std::string& path, AssetErrors& errors) { return Sprite::Load(path, errors); });
}

}  // namespace engine
