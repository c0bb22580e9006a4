/*
 * Forwards the "Jump" action to the current watch screen with this line's index; without a watch
 * screen nothing happens.
 */
#include "game/run/replay_receipt_row.h"

#include "game/run/replay_popup.h"

namespace game {

void ReplayReceiptRow::Fields(engine::FieldVisitor& v) {
    v("index", index);
}

void ReplayReceiptRow::Actions(engine::ActionVisitor& a) {
    a("Jump", [this] {
        if (ReplayPopup* popup = ReplayPopup::instance.get()) popup->JumpToRow(index);
    });
}

}  // namespace game
