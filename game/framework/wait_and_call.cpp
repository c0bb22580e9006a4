/*
 * Puts three log calls with two one-second waits between them on a chain started for this
 * component.
 */
#include "game/framework/wait_and_call.h"

#include "engine/core/log.h"
#include "game/framework/monobehaviour_extend.h"

namespace game {

void WaitAndCall::Start() {
    MonobehaviourExtend::StartChain(this)
        .Call([] { engine::Log::Info("1"); })
        .Wait(1)
        .Call([] { engine::Log::Info("2"); })
        .Wait(1)
        .Call([] { engine::Log::Info("end"); });
}

}  // namespace game
