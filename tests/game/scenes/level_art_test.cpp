#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"

namespace {

// A filled shape that runs up a zero-width sliver and straight back down draws a thin line
// across the sky (an invisible wall belongs to the collider, not to the fill).
void ExpectNoSlivers(const nlohmann::json& node, const std::string& file, const std::string& path) {
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        if (c.value("shape", "") != "polygon" || !c.contains("points")) continue;
        const auto& p = c["points"];
        const std::size_t n = p.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& a = p[(i + n - 1) % n];
            const auto& b = p[i];
            const auto& d = p[(i + 1) % n];
            const float ax = a[0], ay = a[1], bx = b[0], by = b[1], dx = d[0], dy = d[1];
            const bool thin = std::abs(ax - bx) < 0.05f && std::abs(bx - dx) < 0.05f;
            const bool spike = (by > ay && by > dy) || (by < ay && by < dy);
            EXPECT_FALSE(thin && spike) << file << ": " << path << " point " << i << " ["
                                        << bx << ", " << by << "] is a sliver";
        }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        ExpectNoSlivers(child, file, path + "/" + child.value("name", "?"));
    }
}

TEST(LevelArtTest, NoLevelFillDrawsASliver) {
    engine::Assets::SetRoot("assets");
    const auto levels = engine::Assets::List("levels", ".json");
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels) {
        std::ifstream in(engine::Assets::root() / level);
        ExpectNoSlivers(nlohmann::json::parse(in), level, "");
    }
}

}  // namespace
