#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/CredentialStore.h"

namespace vh {

// A service made when it is first used or when make() is called, whichever
// comes first: opening the sound device, decoding the effects and setting
// up the HTTP library cost tens of milliseconds that the first picture does
// not need, so start-up makes them after the first frame, while a use before
// that gets the real service at once and sees no difference.
template <class Service>
class OnDemand {
  public:
    using Maker = std::function<std::shared_ptr<Service>()>;
    explicit OnDemand(Maker maker) : maker_(std::move(maker)) {}

    Service& get() {
        make();
        return *made_;
    }
    // Null until made.
    Service* made() const { return made_.get(); }
    void make() {
        if (made_) return;
        made_ = maker_();
        maker_ = nullptr;
    }

  private:
    Maker maker_;
    std::shared_ptr<Service> made_;
};

// The audio, made on demand; polls reach it once it is made.
class DeferredAudio final : public Audio {
  public:
    explicit DeferredAudio(OnDemand<Audio>::Maker maker) : audio_(std::move(maker)) {}
    void make() { audio_.make(); }
    bool made() const { return audio_.made() != nullptr; }

    bool loadEffect(const std::string& name, std::string_view bytes) override;
    bool playEffect(const std::string& name) override;
    std::shared_ptr<AudioChannel> playTrack(std::string bytes, double volume = 1.0,
                                            double pan = 0.0) override;
    void poll() override;

  private:
    OnDemand<Audio> audio_;
};

// The HTTP client, made on demand; with none made there is nothing to
// cancel, count or poll.
class DeferredHttpClient final : public HttpClient {
  public:
    explicit DeferredHttpClient(OnDemand<HttpClient>::Maker maker) : http_(std::move(maker)) {}
    void make() { http_.make(); }
    bool made() const { return http_.made() != nullptr; }

    RequestId get(const std::string& url, Handlers handlers) override;
    void cancel(RequestId id) override;
    size_t activeCount() const override;
    void poll() override;

  private:
    OnDemand<HttpClient> http_;
};

// The credential store, made by make() alone: what is asked of it before
// then is handed on, in the order asked, once it is made. Its answers come
// on its polls in any case, so the remembered password still arrives a few
// frames after start. Waiting for what is pending makes it when something
// waits, so a password forgotten before the first frame is still forgotten.
class DeferredCredentialStore final : public CredentialStore {
  public:
    explicit DeferredCredentialStore(OnDemand<CredentialStore>::Maker maker)
        : store_(std::move(maker)) {}
    void make() { makeNow(); }
    bool made() const { return store_.made() != nullptr; }

    bool available() const override;
    void read(const std::string& key, ReadDone done) override;
    void write(const std::string& key, const std::string& secret, WriteDone done) override;
    void erase(const std::string& key, WriteDone done) override;
    bool completePending(std::chrono::milliseconds limit) override;
    void poll() override;

  private:
    // Const so that asking whether it is available can make it.
    CredentialStore& makeNow() const;
    void whenMade(std::function<void(CredentialStore&)> call);

    mutable OnDemand<CredentialStore> store_;
    mutable std::vector<std::function<void(CredentialStore&)>> waiting_;
};

}  // namespace vh
