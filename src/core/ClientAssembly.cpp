/*
 * Builds the client from its parts, registers it and its network services with the frame loop, and
 * puts it on the stage.
 */
#include "core/ClientAssembly.h"

#include "platform/display/Stage.h"
#include "platform/runtime/FrameLoop.h"

namespace vh {

std::shared_ptr<Vorhast> assembleClient(ClientParts parts, Stage& stage) {
    auto v = std::make_shared<Vorhast>(
        Vorhast::Services{parts.clock, parts.loop.timers(), *parts.tcp, *parts.http},
        std::move(parts.platform));
    // The TCP service is polled only if it implements Pollable.
    if (auto tcp = std::dynamic_pointer_cast<Pollable>(parts.tcp)) parts.loop.addPollable(tcp);
    parts.loop.addPollable(parts.http);
    parts.loop.addPollable(v);
    stage.addChild(v);
    return v;
}

}  // namespace vh
