#include "screens/conquest/ConquestScreens.h"

#include "core/ScreenFactory.h"

namespace vh {

void addConquestScreens(ScreenFactory&) {}

}  // namespace vh
