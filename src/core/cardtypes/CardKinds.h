#pragma once

#include <memory>
#include <string_view>

#include "core/cardtypes/VHCardInstanceEx.h"

namespace vh {

// A new, unbuilt view of the kind a definition's TYPE names: 2 a power,
// 4 an object, anything else a creature; "NONE" the face-down card.
std::shared_ptr<VHCardInstanceEx> makeCardView(const std::shared_ptr<CardViewServices>& services,
                                               std::string_view code);
// The same for a definition already looked up by its code.
std::shared_ptr<VHCardInstanceEx> makeCardView(const std::shared_ptr<CardViewServices>& services,
                                               std::string_view code, const CardPtr& definition);

// Whether the definition's TYPE is a power, a creature or an object: the
// kinds a board has a place for.
bool hasKnownKind(const CardPtr& definition);

}  // namespace vh
