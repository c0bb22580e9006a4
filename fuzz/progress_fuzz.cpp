// The saved progress records: any text as a stored record. A record that reads must write back
// to text that reads as the same record.
#include <cstdlib>

#include "fuzz/fuzz_engine.h"
#include "game/data/mission_item_pref.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = game::ParseProgressRecord(fuzzing::Text(data, size));
    if (!record) return 0;
    const auto again = game::ParseProgressRecord(game::ProgressRecordToJson(*record));
    if (!again || again->size() != record->size()) std::abort();
    for (std::size_t i = 0; i < record->size(); ++i) {
        const auto& a = (*record)[i];
        const auto& b = (*again)[i];
        if (a.level != b.level || a.index != b.index || a.current != b.current) std::abort();
    }
    return 0;
}
