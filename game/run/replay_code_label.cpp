#include "game/run/replay_code_label.h"

#include <string>

#include "engine/ui/text.h"
#include "game/run/replay_recorder.h"

namespace game {

void ReplayCodeLabel::OnEnable() {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    ReplayRecorder* recorder = ReplayRecorder::instance.get();
    const bool known = recorder && recorder->code();
    if (!known) {
        label->text.clear();
        return;
    }
    // Two lines: the code reads in groups, and the reader skips the break.
    std::string code = recorder->code()->Text();
    const std::size_t cut = code.find('-', code.size() / 2);
    if (cut != std::string::npos) code[cut] = '\n';
    label->text = "REPLAY CODE\n" + code;
}

}  // namespace game
