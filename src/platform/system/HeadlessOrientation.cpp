/*
 * Counts each landscape request, even one it then refuses.
 */
#include "platform/system/HeadlessOrientation.h"

namespace vh {

bool HeadlessOrientation::lockLandscape() {
    ++locks_;
    return !refuse_;
}

}  // namespace vh
