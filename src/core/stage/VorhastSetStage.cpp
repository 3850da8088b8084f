#include "core/stage/VorhastSetStage.h"

namespace vh {

VorhastSetStage::VorhastSetStage(OrientationService& orientation) {
    // A refusal leaves the orientation as it is, which the client survives.
    (void)orientation.lockLandscape();
}

bool VorhastSetStage::applyFor(bool isIOS, OrientationService& orientation) {
    if (!isIOS) return false;
    try {
        VorhastSetStage lock(orientation);
    } catch (...) {
        // Ignored: the stage keeps its orientation.
    }
    return true;
}

}  // namespace vh
