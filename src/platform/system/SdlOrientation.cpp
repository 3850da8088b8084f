#include "platform/system/SdlOrientation.h"

#include <SDL.h>

namespace vh {

bool SdlOrientation::lockLandscape() {
    // Rotated to the right is named first: it is the one a device held
    // upright is turned to.
    return SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeRight LandscapeLeft") == SDL_TRUE;
}

}  // namespace vh
