/*
 * Makes the shop's pictures by building a prefab detached, dressing it, collecting its visible
 * sprite renderers and drawing them off screen into a square PNG. Picture looks in three places in
 * turn: the sprites in memory by source, the file named after a hash of what would be drawn, and
 * last a new drawing, which it then stores. Hero and Vehicle differ only in how they prepare the
 * copy and which objects they leave out. The caches, render device and counters sit in one
 * process-wide State until Clear.
 */
#include "game/screens/shop_pictures.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_renderer.h"
#include "game/run/stickman.h"

namespace game {

namespace {

// Bumped when the way pictures are drawn changes, so old files are not reused.
constexpr const char* kDrawingVersion = "shop-picture-1";
// Room around the subject, as a share of its larger side.
constexpr float kMargin = 0.06f;
// The figure stands in its first launch pose.
constexpr stick_posture kShopPose = stick_posture::pose1;

// `by_source` is keyed by request, such as "vehicle:" plus the prefab path, while the files are
// keyed by content hash. `art_hashes` saves reading an image again for every renderer that uses
// it.
struct State {
    std::map<std::string, engine::AssetRef<engine::Sprite>> by_source;
    std::map<std::string, std::uint64_t> art_hashes;
    std::unique_ptr<engine::RenderDevice> device;
    engine::MeshBuilder mesh;
    int drawn = 0;
    int loaded = 0;
};

State& state() {
    static State s;
    return s;
}

// Folds bytes in one at a time by xor and multiply, so their order counts. Numbers go in as their
// raw memory bytes. The results name the cached files, so changing the constants or the feeding
// order makes every existing file go unused.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        // The closing zero byte keeps neighbours apart: "ab" then "c" hashes differently from "a"
        // then "bc".
        Bytes("\0", 1);
    }
    void Number(float f) { Bytes(&f, sizeof f); }
    void Number(int i) { Bytes(&i, sizeof i); }
};

// A file that cannot be opened gives the same empty string as an empty one; Picture takes either
// as nothing cached.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Hashes the image file's content, so repainted art under the same path leads to a new picture.
// The result is remembered until Clear, so art changed on disk before then goes unnoticed.
std::uint64_t ArtHash(const std::string& path) {
    auto& known = state().art_hashes;
    if (auto it = known.find(path); it != known.end()) return it->second;
    Hash h;
    h.Text(ReadFile(engine::Assets::Resolve(path)));
    known[path] = h.value;
    return h.value;
}

// A template built detached (nothing wakes, nothing joins the scene), destroyed with this.
class Subject {
public:
    explicit Subject(const engine::Prefab& prefab) {
        engine::AssetErrors errors;
        root_ = prefab.BuildDetached(errors);
        for (const auto& message : errors.messages()) engine::Log::Error("{}", message);
    }
    ~Subject() {
        if (root_ && engine::World::current()) engine::World::current()->DestroyImmediate(root_);
    }
    // Two copies would both destroy the same root.
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    engine::GameObject* root() const { return root_; }

private:
    engine::GameObject* root_ = nullptr;
};

using Skip = std::function<bool(engine::GameObject*)>;

// The sprite renderers an active copy would draw, in hierarchy order (depth first).
void Collect(engine::GameObject* object, const Skip& skip,
             std::vector<engine::SpriteRenderer*>& out) {
    // Returning here drops the whole subtree, so an inactive or skipped parent hides its children
    // too. That is why each object's own active flag is enough.
    if (!object->active_self() || skip(object)) return;
    for (const auto& component : object->components()) {
        auto* renderer = dynamic_cast<engine::SpriteRenderer*>(component.get());
        if (renderer && renderer->enabled()) out.push_back(renderer);
    }
    engine::Transform* t = object->transform();
    for (int i = 0; i < t->child_count(); ++i) Collect(t->GetChild(i)->game_object(), skip, out);
}

// Covers the inputs that shape the picture, in hierarchy order. A renderer property that changes
// the look but is not hashed here would leave an outdated file in use.
std::uint64_t HashOf(const std::vector<engine::SpriteRenderer*>& list) {
    Hash h;
    h.Text(kDrawingVersion);
    h.Number(ShopPictures::kSize);
    for (engine::SpriteRenderer* r : list) {
        if (r->sprite()) {
            h.Text(r->sprite().path());
            const std::uint64_t art = ArtHash(r->sprite().path());
            h.Bytes(&art, sizeof art);
        } else {
            h.Text("");
        }
        h.Number(static_cast<int>(r->shape()));
        h.Number(r->sorting_order());
        const engine::Color& c = r->color();
        for (float f : {c.r, c.g, c.b, c.a}) h.Number(f);
        const engine::WorldRect b = r->bounds();
        for (float f : {b.min.x, b.min.y, b.max.x, b.max.y}) h.Number(f);
        // World matrices make the pose part of the hash, so a figure must be dressed and posed
        // before its list is hashed.
        const engine::Mat4& m = r->transform()->local_to_world();
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) h.Number(m[col][row]);
        }
        h.Number(r->flip_x() ? 1 : 0);
        h.Number(r->flip_y() ? 1 : 0);
        h.Number(r->corner_radius());
        for (engine::Vec2 p : r->points()) {
            h.Number(p.x);
            h.Number(p.y);
        }
    }
    return h.value;
}

// Draws `list` framed to fit the square picture and returns it as PNG file bytes.
std::string Draw(std::vector<engine::SpriteRenderer*> list) {
    State& s = state();
    constexpr int kSize = ShopPictures::kSize;
    // Created at the first drawing and kept for later ones until Clear. Without a device the
    // result is empty bytes, which Picture turns into an empty reference.
    if (!s.device) s.device = engine::RenderDevice::CreateHeadless(kSize, kSize);
    if (!s.device) return {};
    engine::RenderDevice& device = *s.device;

    engine::WorldRect box;
    for (engine::SpriteRenderer* r : list) {
        const engine::WorldRect b = r->bounds();
        // An empty rectangle has no meaningful corners to add to the frame.
        if (b.empty()) continue;
        box.Encapsulate(b.min);
        box.Encapsulate(b.max);
    }
    if (box.empty()) return {};
    const engine::Vec2 size = box.size();
    // The larger side plus a margin at both ends: a subject of 2 by 4 units gets 4 * 1.12 = 4.48,
    // which leaves 0.24 above and below. The 0.01 floor keeps the division for `pixels_per_unit`
    // away from zero.
    const float side = std::max({size.x, size.y, 0.01f}) * (1 + 2 * kMargin);

    // Fully transparent, so the picture has no background of its own.
    device.set_clear_color(engine::Color(0, 0, 0, 0));
    device.BeginFrame();
    engine::RenderContext context{
        .device = device,
        .mesh = s.mesh,
        .view_center = box.center(),
        .pixels_per_unit = kSize / side,
        .screen_center = engine::Vec2(kSize * 0.5f),
        .view = engine::WorldRect::FromCenter(box.center(), engine::Vec2(side * 0.5f)),
    };
    // The game's own drawing order: sorting order, then larger z first, then hierarchy order.
    std::stable_sort(list.begin(), list.end(),
                     [](engine::SpriteRenderer* a, engine::SpriteRenderer* b) {
                         if (a->sorting_order() != b->sorting_order())
                             return a->sorting_order() < b->sorting_order();
                         return a->transform()->position().z > b->transform()->position().z;
                     });
    for (engine::SpriteRenderer* r : list) r->Draw(context);
    // Read before Present, after which the drawn frame may no longer be there to read.
    engine::SurfacePtr pixels = device.ReadPixels();
    device.Present();
    if (!pixels) return {};

    // SDL writes into this fixed memory and cannot grow it, so it holds the raw pixels at 4 bytes
    // each plus 64 KiB for PNG overhead. With a side of 256 that would be 262144 + 65536 = 327680
    // bytes. The string is cut to the written length afterwards.
    std::string bytes(static_cast<std::size_t>(kSize) * kSize * 4 + 65536, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return {};
    // The last argument, 0, leaves the stream open, so its position can still be read as the PNG's
    // length.
    const bool saved = IMG_SavePNG_RW(pixels.get(), rw, 0) == 0;
    const Sint64 written = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (!saved || written <= 0) {
        engine::Log::Error("shop pictures: cannot encode a picture: {}", IMG_GetError());
        return {};
    }
    bytes.resize(static_cast<std::size_t>(written));
    ++s.drawn;
    return bytes;
}

// Writes through a temporary file, so a kill mid-write leaves no half picture under the name.
void Store(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename. A failed open or write returns
        // early and leaves the file under the real name as it was.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) engine::Log::Error("shop pictures: cannot write {}: {}", file.string(), ec.message());
}

// An empty reference means the copy could not be built, nothing was visible, or drawing or
// decoding failed. Failures are not remembered, so the next request tries again.
engine::AssetRef<engine::Sprite> Picture(const std::string& source, const engine::Prefab& prefab,
                                         const std::function<void(engine::GameObject*)>& prepare,
                                         const Skip& skip) {
    State& s = state();
    if (auto it = s.by_source.find(source); it != s.by_source.end()) return it->second;

    Subject subject(prefab);
    if (!subject.root()) return {};
    // Must come before Collect: it changes what is visible, and for heroes it also sets up the
    // skip test that Collect calls.
    prepare(subject.root());
    std::vector<engine::SpriteRenderer*> list;
    Collect(subject.root(), skip, list);
    if (list.empty()) return {};

    const std::string name = fmt::format("{:016x}.png", HashOf(list));
    // With no `cache_dir` the path stays empty, and the file is neither read nor written.
    const std::filesystem::path file = ShopPictures::cache_dir.empty()
                                           ? std::filesystem::path()
                                           : ShopPictures::cache_dir / name;
    std::string bytes = file.empty() ? std::string() : ReadFile(file);
    engine::AssetErrors errors;
    std::shared_ptr<const engine::Sprite> sprite;
    if (!bytes.empty()) {
        sprite = engine::Sprite::FromData("cache/shop/" + name, bytes, errors);
        if (sprite) ++s.loaded;
    }
    if (!sprite) {
        // No file yet, or one that does not decode: draw it again.
        errors = engine::AssetErrors();
        bytes = Draw(std::move(list));
        if (bytes.empty()) return {};
        // The new bytes pass through the same decoder as a cached file, and are stored only once
        // they have decoded.
        sprite = engine::Sprite::FromData("cache/shop/" + name, bytes, errors);
        if (!sprite) return {};
        if (!file.empty()) Store(file, bytes);
    }
    engine::AssetRef<engine::Sprite> picture("cache/shop/" + name, std::move(sprite));
    s.by_source[source] = picture;
    return picture;
}

// Puts the skin on first, then the pose. A root without a Stickman is left alone, and one without
// the pose keeps the template's stance in the new skin.
void Wear(engine::GameObject* root, hero value) {
    auto* figure = root->GetComponent<Stickman>();
    if (!figure) return;
    figure->setup_hero_skin = value;
    figure->LoadSkin();
    if (!figure->posture) return;
    const Posture* pose = figure->posture->Find(kShopPose);
    // The table below reads angles 0 to 13, so a shorter list is refused whole instead of posing
    // half a figure.
    if (!pose || pose->eulers.size() < 14) return;
    // Parents before children: turning a segment carries the segments hung from it.
    const std::pair<engine::Transform*, std::size_t> order[] = {
        {figure->body1.get(), 1},  {figure->head.get(), 0},       {figure->body2.get(), 2},
        {figure->body3.get(), 3},  {figure->larm.get(), 4},       {figure->lforce_arm.get(), 5},
        {figure->rarm.get(), 6},   {figure->rforce_arm.get(), 7}, {figure->lleg1.get(), 8},
        {figure->lleg2.get(), 9},  {figure->lfoot.get(), 10},     {figure->rleg1.get(), 11},
        {figure->rleg2.get(), 12}, {figure->rfoot.get(), 13}};
    for (const auto& [segment, k] : order) {
        if (segment) segment->set_euler_angles(pose->eulers[k]);
    }
}

// The test holds a plain pointer into the built copy, so it must not be used after its Subject is
// gone. With no arrow the pointer is null and matches no object.
Skip FigureSkip(engine::GameObject* root) {
    auto* figure = root->GetComponent<Stickman>();
    engine::GameObject* arrow = figure && figure->arrow ? figure->arrow->game_object() : nullptr;
    return [arrow](engine::GameObject* object) { return object == arrow; };
}

}  // namespace

engine::AssetRef<engine::Sprite> ShopPictures::Hero(const engine::AssetRef<engine::Prefab>& stickman,
                                                    hero value) {
    if (!stickman) return {};
    // Picture builds the figure itself, so the arrow is unknown at this point. This placeholder is
    // replaced inside the prepare step, and the last lambda reads `skip` by reference to see the
    // replacement.
    Skip skip = [](engine::GameObject*) { return false; };
    return Picture(
        fmt::format("hero:{}:{}", stickman.path(), static_cast<int>(value)), *stickman,
        [&](engine::GameObject* root) {
            Wear(root, value);
            skip = FigureSkip(root);
        },
        [&](engine::GameObject* object) { return skip(object); });
}

engine::AssetRef<engine::Sprite> ShopPictures::Vehicle(const engine::AssetRef<engine::Prefab>& ride) {
    if (!ride) return {};
    // Leaves out any object with a Stickman, along with everything below it, so a rider built into
    // the prefab does not appear.
    return Picture(
        "vehicle:" + ride.path(), *ride, [](engine::GameObject*) {},
        [](engine::GameObject* object) { return object->GetComponent<Stickman>() != nullptr; });
}

// Repeats Picture's build, dress and collect steps without drawing, giving the cached file's name
// without ".png". It must stay in step with Hero, or the key and the file name part ways.
std::string ShopPictures::HeroKey(const engine::AssetRef<engine::Prefab>& stickman, hero value) {
    if (!stickman) return {};
    Subject subject(*stickman);
    if (!subject.root()) return {};
    Wear(subject.root(), value);
    std::vector<engine::SpriteRenderer*> list;
    Collect(subject.root(), FigureSkip(subject.root()), list);
    return fmt::format("{:016x}", HashOf(list));
}

int ShopPictures::drawn_count() {
    return state().drawn;
}

// Counts cached files that were read and decoded since the last Clear; a picture served from
// memory raises neither counter.
int ShopPictures::loaded_count() {
    return state().loaded;
}

// Files in `cache_dir` are kept, so a picture asked for again is normally loaded from disk rather
// than drawn. Image hashes are forgotten too, so changed art is noticed from here on.
void ShopPictures::Clear() {
    State& s = state();
    s.by_source.clear();
    s.art_hashes.clear();
    s.device.reset();
    s.drawn = 0;
    s.loaded = 0;
}

}  // namespace game
