#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Pollable.h"

namespace vh {

// The three folders the client may touch.
enum class Folder {
    // The packaged files ("assets/"), read-only. Names are relative paths
    // such as "ext/boards/dark.png".
    App,
    // The application's writable storage folder. Names are plain names.
    Storage,
    // The user's documents folder. Names are plain names.
    Documents,
};

// Files by folder and name. A name is checked before use (FileNames): a name
// that could leave its folder is refused, and the operation fails as if the
// file did not exist. Reads of large files go through readAsync(), which
// answers on a later poll() and never blocks the frame; writes made while a
// frame runs go through writeAsync().
class FileStore : public Pollable {
  public:
    using ReadDone = std::function<void(std::optional<std::string> bytes)>;
    using WriteDone = std::function<void(bool written)>;

    // True when the name is acceptable in the folder.
    static bool acceptsName(Folder folder, std::string_view name);

    virtual bool exists(Folder folder, const std::string& name) const = 0;
    // The whole file at once; for small files only.
    virtual std::optional<std::string> read(Folder folder, const std::string& name) const = 0;
    // The whole file, delivered on a later poll(); none when missing.
    virtual void readAsync(Folder folder, const std::string& name, ReadDone done) = 0;
    // Replaces the file atomically; the App folder refuses every write.
    virtual bool write(Folder folder, const std::string& name, std::string_view bytes) = 0;
    // As write, without waiting for the disk to hold it: for files checked
    // when read and made again when cut (a cache), as a sync inside a frame
    // takes milliseconds.
    virtual bool writeUnsynced(Folder folder, const std::string& name, std::string_view bytes) {
        return write(folder, name, bytes);
    }
    // As writeUnsynced, but the file is written away from the frame loop:
    // the call only hands the bytes over, and `done` (may be empty) hears on
    // a later poll() whether they reached the file. Background writes keep
    // their order; until one is done the file holds what it held before, and
    // its name must not be written directly meanwhile.
    virtual void writeAsync(Folder folder, const std::string& name, std::string bytes,
                            WriteDone done) = 0;
    virtual bool remove(Folder folder, const std::string& name) = 0;
    // The plain files of the folder (no sub-folders), in name order.
    virtual std::vector<std::string> list(Folder folder) const = 0;
    // A path that SDL's loaders can open, for files that exist; none for
    // stores without a disk (headless) or refused names.
    virtual std::optional<std::string> nativePath(Folder folder, const std::string& name) const = 0;
};

}  // namespace vh
