#include "screens/trading/TradingScreens.h"

#include "core/ScreenFactory.h"

namespace vh {

void addTradingScreens(ScreenFactory&) {}

}  // namespace vh
