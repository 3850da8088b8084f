/*
 * App names may lead into subfolders; other folders take a single plain name.
 */
#include "platform/storage/FileStore.h"

#include "platform/storage/FileNames.h"

namespace vh {

bool FileStore::acceptsName(Folder folder, std::string_view name) {
    return folder == Folder::App ? FileNames::isRelativePath(name) : FileNames::isPlainName(name);
}

}  // namespace vh
