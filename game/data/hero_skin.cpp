/*
 * Checks the colour table and finds skins by hero, both by walking the list in order. A hero
 * listed twice passes the check, and the lookup then returns the earlier entry.
 */
#include "game/data/hero_skin.h"

#include <fmt/format.h>

#include "game/data/body_parts.h"

namespace game {

void HeroSkin::Validate(engine::AssetErrors& errors) const {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const skin& s = skins[i];
        if (static_cast<int>(s.colors.size()) != kBodyPartCount) {
            errors.AddField(
                fmt::format("skins[{}].colors", i),
                fmt::format("{} entries for {}, one per body part needs {}", s.colors.size(),
                            engine::EnumNames<game::hero>().NameOf(static_cast<int>(s.hero)),
                            kBodyPartCount));
        }
    }
}

const skin* HeroSkin::Find(game::hero hero) const {
    for (const skin& s : skins) {
        // The pointer refers to an element of `skins`, so it is valid only while the table lives
        // and the vector is not changed.
        if (s.hero == hero) return &s;
    }
    return nullptr;
}

}  // namespace game
