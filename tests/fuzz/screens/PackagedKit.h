#pragma once
// The kit the screen targets share across their runs.
#include <memory>

#include "core/kit/ClassicScreenKit.h"

namespace vh::fuzz {

// One kit for every run, as the client keeps one for its whole life: its
// packaged pictures are decoded once, where decoding them again for each
// input took most of a run and is not what is fuzzed. A client lets go of
// the kit's texture source when it ends, so each run's client takes it over.
inline std::shared_ptr<ClassicScreenKit> packagedKit() {
    static const auto kit = std::make_shared<ClassicScreenKit>(VH_ASSET_DIR);
    return kit;
}

}  // namespace vh::fuzz
