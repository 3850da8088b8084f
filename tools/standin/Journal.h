#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace vh::standin {

// Everything the stand-in's servers received, one line each, written as it
// comes so that a test in another process can read it while the servers
// run. The servers write from their own threads.
class Journal {
  public:
    // An empty path writes nothing.
    explicit Journal(const std::string& path);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    bool ok() const { return path_.empty() || file_; }
    // Writes "<source> <text>"; line feeds and carriage returns in the text
    // become blanks, so one thing received stays one line.
    void write(std::string_view source, std::string_view text);

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};

}  // namespace vh::standin
