#include "screens/progress/ProgressScreens.h"

#include "core/ScreenFactory.h"

namespace vh {

void addProgressScreens(ScreenFactory&) {}

}  // namespace vh
