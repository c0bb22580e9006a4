/*
 * Checks the angle count of each posture and finds postures by a linear search on their name. List
 * position carries no meaning here, and Validate accepts missing or repeated names.
 */
#include "game/data/stickman_posture.h"

#include <fmt/format.h>

#include "game/data/body_parts.h"

namespace game {

void StickmanPosture::Validate(engine::AssetErrors& errors) const {
    for (std::size_t i = 0; i < postures.size(); ++i) {
        const Posture& p = postures[i];
        if (static_cast<int>(p.eulers.size()) != kBodyPartCount) {
            errors.AddField(
                fmt::format("postures[{}].eulers", i),
                fmt::format("{} entries for {}, one per body part needs {}", p.eulers.size(),
                            engine::EnumNames<stick_posture>().NameOf(static_cast<int>(p.name)),
                            kBodyPartCount));
        }
    }
}

const Posture* StickmanPosture::Find(stick_posture name) const {
    for (const Posture& p : postures) {
        // The pointer leads into the vector, so it holds only until postures is changed.
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace game
