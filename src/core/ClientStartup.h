#pragma once

#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Clock.h"

namespace vh {

class MediaCaches;
class Vorhast;

// The client's start-up on its stage: the stage geometry and the splash when
// it is placed, the remembered version and the installer's check, the frame
// count to the sixth frame, the text formats and the first GPU context then.
// It fills the application object's fields by the names the game gives
// them; its own state is private.
class ClientStartup {
  public:
    ClientStartup(Vorhast& app, const Clock& clock, HttpClient& http, MediaCaches& caches,
                  std::string deviceLanguage);
    ~ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

    // Runs once, when the client is first placed on a stage.
    void onAdded();
    bool started() const { return started_; }
    // Frame handler; the sixth frame runs initializePostDisplay once.
    void onRenderStage();
    void initializePostDisplay();
    void removeSplash();

  private:
    // The installer build's check for a newer installer; sets isAppObsolete.
    void checkInstallerVersion();

    Vorhast& app_;
    const Clock& clock_;
    HttpClient& http_;
    MediaCaches& caches_;
    std::string deviceLanguage_;
    std::vector<HttpClient::RequestId> probes_;
    int renderedFrames_ = 0;
    bool postDisplayDone_ = false;
    bool started_ = false;
};

}  // namespace vh
