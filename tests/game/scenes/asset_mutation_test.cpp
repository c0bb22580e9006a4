// Shipped files damaged the ways a hand edit or a bad merge damages them: the validator
// names the file and the field (or line) and never crashes.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "game/scenes/asset_validator.h"
#include "tests/support_game/game_test.h"

namespace {

namespace fs = std::filesystem;

// One value in one shipped file, together with the wording its errors must contain.
struct Target {
    const char* file;
    const char* pointer;      // the value that is damaged
    const char* field;        // how errors name it
    const char* number_kind;  // "a number" or "a whole number"
    const char* negative;     // the error for -1, or null where -1 is allowed
};

// Covers fractional and whole numbers, in templates and in data files. A price may be negative, so
// its last entry is null.
const Target kTargets[] = {
    {"templates/stickman.json", "/components/0/mass", "Rigidbody2D.mass", "a number",
     "Rigidbody2D.mass: must be from 0 to 1e9"},
    {"templates/effects/dust.json", "/components/0/max_particles", "ParticleSystem.max_particles",
     "a whole number", "ParticleSystem.max_particles: must be from 0 to 10000"},
    {"data/physics.json", "/velocity_iterations", "velocity_iterations", "a whole number",
     "velocity_iterations: must be from 1 to 100"},
    {"data/shop_data.json", "/heroes/1/price", "heroes[1].price", "a whole number", nullptr},
};

struct Mutation {
    const char* name;
    const char* value;  // written in place of the value; null: the file is cut in half
};

// The names are more than labels: Wants picks the expected messages by them, and the test builds
// the "deep" text by name. 1e400 is beyond a double and stops the parser; 1e39 fits a double but
// not a float (about 3.4e38), so it is refused only when the field is read.
const Mutation kMutations[] = {
    {"truncated", nullptr},
    {"wrong_type", "\"x\""},
    {"past_a_double", "1e400"},
    {"past_a_float", "1e39"},
    {"nan", "NaN"},
    {"negative", "-1"},
    {"deep", "deep"},
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file with the value at `pointer` replaced by `raw` text.
std::string Mutated(const std::string& text, const char* pointer, const std::string& raw) {
    // The last two arguments make bad input throw and let comments pass; comments are lost when
    // the text is written out again.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, true, true);
    // Raw text such as NaN cannot be held as a JSON value, so a marker string takes its place
    // until the document has been turned into text.
    json[nlohmann::ordered_json::json_pointer(pointer)] = "@@mutant@@";
    std::string out = json.dump(2);
    // 12 is the marker's ten characters plus its two quotes, so the raw text lands unquoted.
    out.replace(out.find("\"@@mutant@@\""), 12, raw);
    return out;
}

// Returns fragments that must all occur in a single error line. An empty list means that no
// message is required.
std::vector<std::string> Wants(const Target& t, const Mutation& m) {
    const std::string name = m.name;
    const std::string file = std::string(t.file) + ": ";
    // Both break the syntax itself, so the error gives a line and cannot name a field.
    if (name == "truncated" || name == "nan") return {file + "invalid JSON: line"};
    if (name == "wrong_type") return {file, std::string(t.field) + ": expected " + t.number_kind};
    if (name == "past_a_double") return {file + "invalid JSON: line", "number overflow parsing '1e400'"};
    // The same value fails in two ways: a fractional field reports the range, a whole-number field
    // reports the type.
    if (name == "past_a_float") {
        return {file, std::string(t.field) +
                          (std::string(t.number_kind) == "a number" ? ": 1e+39 is past the range"
                                                                    : ": expected a whole number, found 1e+39")};
    }
    if (name == "negative") return t.negative ? std::vector<std::string>{file, t.negative} : std::vector<std::string>{};
    return {file + "invalid JSON: line", "nested more than 128 lists or objects deep"};
}

class AssetMutationTest : public testing_support::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        root_ = fs::temp_directory_path() / ("rideduzu_mutation_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Only the data folder is copied, so the one template present is the one the test writes.
        // The path is relative, so the test must run from the directory that holds assets.
        fs::copy("assets/data", root_ / "data", fs::copy_options::recursive);
    }
    void TearDown() override {
        // The root goes back to the shipped assets before the folder is deleted, so later tests do
        // not look in a folder that is gone.
        engine::Assets::SetRoot("assets");
        fs::remove_all(root_);
        GameTest::TearDown();
    }
    fs::path root_;
};

TEST_F(AssetMutationTest, EveryDamageIsNamedAndNothingCrashes) {
    for (const Target& t : kTargets) {
        const std::string original = ReadFile(fs::path("assets") / t.file);
        for (const Mutation& m : kMutations) {
            SCOPED_TRACE(std::string(t.file) + " " + m.name);
            std::string text;
            if (!m.value) {
                text = original.substr(0, original.size() / 2);
            } else if (std::string(m.name) == "deep") {
                // 10000 nested lists, far beyond the limit of 128 named in the expected error.
                text = Mutated(original, t.pointer, std::string(10000, '[') + std::string(10000, ']'));
            } else {
                text = Mutated(original, t.pointer, m.value);
            }
            // The template folders do not exist in the copy yet, and opening a file does not
            // create them.
            fs::create_directories((root_ / t.file).parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the validator reads it.
            std::ofstream(root_ / t.file, std::ios::binary | std::ios::trunc) << text;
            engine::Assets::SetRoot(root_);
            const std::vector<std::string> errors = game::ValidateAssets();
            const std::vector<std::string> wants = Wants(t, m);
            // Validation has already run, so the case still shows that nothing crashes. The
            // put-back below is skipped too, and the next mutation overwrites the same file.
            if (wants.empty()) continue;
            bool found = false;
            for (const std::string& line : errors) {
                bool all = true;
                // All fragments must be in the same line; a file named in one error and the field
                // in another does not count.
                for (const std::string& want : wants) all = all && line.find(want) != std::string::npos;
                found = found || all;
                EXPECT_LT(line.size(), 400u) << "a message shows a prefix of a value, never all of it";
            }
            EXPECT_TRUE(found) << "wanted " << wants.back() << "; first error: "
                               << (errors.empty() ? "none" : errors.front());
            // The damaged copy is put back for the next case.
            std::ofstream(root_ / t.file, std::ios::binary | std::ios::trunc) << original;
        }
    }
}

}  // namespace
