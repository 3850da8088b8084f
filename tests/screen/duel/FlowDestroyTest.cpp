#include "screen/duel/FlowFixture.h"
