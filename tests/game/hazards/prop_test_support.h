#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/asset_errors.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "tests/support_game/game_test.h"

namespace props_test {

/// A game engine in which the tests build their props from template text, so that every
/// designer field goes through the same loading, wiring and checks as the shipped templates.
class PropTest : public testing_support::GameTest {
public:
    engine::World& world() { return *engine::World::current(); }

    /// Builds `json_text` (a template, written as if it were the file `file`) at the scene root.
    /// Expects it to load without errors.
    engine::GameObject* Build(const std::string& json_text,
                              const std::string& file = "test/prop.json") {
        engine::AssetErrors build_errors;
        engine::GameObject* object = Template(json_text, file).Instantiate(nullptr, &build_errors);
        EXPECT_TRUE(build_errors.empty())
            << (build_errors.empty() ? "" : build_errors.messages().front());
        return object;
    }

    /// The errors of loading `json_text` as the file `file`.
    static std::vector<std::string> Errors(const std::string& json_text,
                                           const std::string& file = "test/prop.json") {
        engine::AssetErrors build_errors;
        Template(json_text, file).BuildDetached(build_errors);
        return build_errors.messages();
    }

    static engine::Prefab Template(const std::string& json_text, const std::string& file) {
        return engine::Prefab(
            file, std::make_shared<const nlohmann::json>(nlohmann::json::parse(json_text)));
    }
};

}  // namespace props_test
