/*
 * Appends received texts to a file kept open for the journal's lifetime; with no file open, writes
 * return silently.
 */
#include "standin/Journal.h"

namespace vh::standin {

Journal::Journal(const std::string& path) : path_(path) {
    // Append mode keeps lines already in the file.
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "a");
}

Journal::~Journal() {
    if (file_) std::fclose(file_);
}

void Journal::write(std::string_view source, std::string_view text) {
    if (!file_) return;
    std::string line(source);
    line.push_back(' ');
    for (char c : text) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    line.push_back('\n');
    // Held through the flush, so lines from different threads cannot mix.
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace vh::standin
