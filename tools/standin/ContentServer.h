#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "standin/Journal.h"

namespace httplib {
class Server;
}

namespace vh::standin {

// The stand-in's web host on 127.0.0.1: the server map at
// "/servermap2.txt" and the build's generated content under
// "/<content folder>/". Each request is written to the journal as
// "http GET <target>".
class ContentServer {
  public:
    // What the server map address gives.
    enum class MapMode {
        Ok,       // the map naming the stand-in's own servers
        Invalid,  // a page without the map's markers
        Error,    // status 500
        Silent,   // the request is taken and never answered
    };
    static std::optional<MapMode> mapModeNamed(std::string_view name);

    // The servers the map names; the content host is written as a plain
    // host, which is all the client takes there.
    struct Map {
        int accountPort = 0;
        int worldPort = 0;
        // The content host's own port, named in the map; 0 names none.
        int httpPort = 0;
    };
    // The map text as the client expects it: "@@", seven fields, "@@" and a
    // line feed.
    static std::string mapText(const Map& map);

    // A tree's "withheld.txt" names files the host fails, one a line: a
    // status from 400 to 599, then the name under the folder
    // ("404 man_city.jpg", "500 news_en.txt"), whichever tree holds them;
    // other lines are passed over.
    static std::map<std::string, int> readWithheld(const std::string& text);

    // The trees in `contentDirs` are served under the one folder, a file
    // from the first tree that has it: the content host carries both the
    // downloaded content and a mirror of the packaged files.
    ContentServer(Map map, MapMode mode, std::vector<std::string> contentDirs,
                  std::string contentFolder, std::shared_ptr<Journal> journal);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on a free port of 127.0.0.1, or `port` when it is not 0.
    bool start(int port = 0, std::string* error = nullptr);
    void stop();
    int port() const { return port_; }

  private:
    Map map_;
    MapMode mode_;
    std::vector<std::string> contentDirs_;
    std::string contentFolder_;
    std::map<std::string, int> withheld_;
    std::shared_ptr<Journal> journal_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    // Holds silent requests until the server stops.
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace vh::standin
