#include "standin/ContentServer.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

namespace vh::standin {

std::optional<ContentServer::MapMode> ContentServer::mapModeNamed(std::string_view name) {
    if (name == "ok") return MapMode::Ok;
    if (name == "invalid") return MapMode::Invalid;
    if (name == "error") return MapMode::Error;
    if (name == "silent") return MapMode::Silent;
    return std::nullopt;
}

std::string ContentServer::mapText(const Map& map) {
    // No socket-policy server runs; the account port fills both policy
    // fields, which must hold a port.
    const std::string account = std::to_string(map.accountPort);
    const std::string content =
        map.httpPort > 0 ? "127.0.0.1:" + std::to_string(map.httpPort) : "127.0.0.1";
    return "@@" + content + ",127.0.0.1," + account + "," + account + ",127.0.0.1," +
           std::to_string(map.worldPort) + "," + account + "@@\n";
}

std::map<std::string, int> ContentServer::readWithheld(const std::string& text) {
    std::map<std::string, int> withheld;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int status = 0;
        std::string name;
        if (!(words >> status >> name)) continue;
        // Only what a status line can carry; a file name then stands as written.
        if (status < 400 || status > 599) continue;
        withheld.emplace(name, status);
    }
    return withheld;
}

ContentServer::ContentServer(Map map, MapMode mode, std::vector<std::string> contentDirs,
                             std::string contentFolder, std::shared_ptr<Journal> journal)
    : map_(map),
      mode_(mode),
      contentDirs_(std::move(contentDirs)),
      contentFolder_(std::move(contentFolder)),
      journal_(std::move(journal)),
      server_(std::make_unique<httplib::Server>()) {
    // A tree given earlier withholds before one given later.
    for (const auto& dir : contentDirs_) {
        std::ifstream in(dir + "/withheld.txt", std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        withheld_.merge(readWithheld(text.str()));
    }
}

ContentServer::~ContentServer() {
    stop();
}

bool ContentServer::start(int port, std::string* error) {
    server_->Get("/servermap2.txt", [this](const httplib::Request&, httplib::Response& res) {
        switch (mode_) {
            case MapMode::Ok:
                res.set_content(mapText(map_), "text/plain");
                break;
            case MapMode::Invalid:
                res.set_content("no map here\n", "text/plain");
                break;
            case MapMode::Error:
                res.status = 500;
                break;
            case MapMode::Silent: {
                std::unique_lock lock(mutex_);
                stopped_.wait(lock, [this] { return stopping_; });
                break;
            }
        }
    });
    // httplib refuses paths that climb out of the folder, and looks in the
    // trees in the order they were mounted.
    for (const auto& dir : contentDirs_) {
        if (!server_->set_mount_point("/" + contentFolder_ + "/", dir)) {
            if (error) *error = "cannot serve " + dir;
            return false;
        }
    }
    // Written when the request arrives, so a request never answered is seen.
    // A withheld file fails whichever tree holds it.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (journal_) journal_->write("http", req.method + " " + req.target);
        const std::string folder = "/" + contentFolder_ + "/";
        if (req.path.rfind(folder, 0) == 0) {
            auto it = withheld_.find(req.path.substr(folder.size()));
            if (it != withheld_.end()) {
                res.status = it->second;
                res.set_content("withheld\n", "text/plain");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // And its status once answered, so a test tells a file served from one
    // the tree lacks.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (journal_)
            journal_->write("http", "answered " + std::to_string(res.status) + " " + req.method +
                                        " " + req.target);
    });
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        if (error) *error = "cannot listen on 127.0.0.1";
        return false;
    }
    // The map names the content host with the port it really got, so the
    // client fetches pictures and the catalogue from it.
    map_.httpPort = port_;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void ContentServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

}  // namespace vh::standin
