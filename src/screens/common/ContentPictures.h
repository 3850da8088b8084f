#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Vorhast.h"

namespace vh {

class Container;
class DisplayObject;
class VHBitmap;

namespace parts {

// A classic button showing the content pictures `up` and `down` once they
// arrive; their loaders are kept in `loaders` until then. The placeholder
// stands in while the media layer is missing.
std::shared_ptr<DisplayObject> contentButton(Vorhast& app, Container& parent, const std::string& up,
                                             const std::string& down, const Vorhast::Placement& at,
                                             std::vector<std::shared_ptr<VHBitmap>>& loaders);

// A classic content picture of the design size, likewise.
std::shared_ptr<DisplayObject> contentPicture(Vorhast& app, Container& parent,
                                              const std::string& picture,
                                              const Vorhast::Placement& at);

}  // namespace parts
}  // namespace vh
