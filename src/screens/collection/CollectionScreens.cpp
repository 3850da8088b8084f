#include "screens/collection/CollectionScreens.h"

#include "core/ScreenFactory.h"

namespace vh {

void addCollectionScreens(ScreenFactory&) {}

}  // namespace vh
