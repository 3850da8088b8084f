/*
 * Stands in for the audio, the HTTP client and the credential store until the real ones are made.
 * Loading or playing a sound and starting a request make the service on the spot, while polls,
 * cancels and counts pass over one that does not exist yet. The credential store instead queues
 * reads, writes and erases in waiting_ until make(), available() or completePending() makes it,
 * then replays them in order.
 */
#include "app/DeferredServices.h"

#include <utility>

namespace vh {

bool DeferredAudio::loadEffect(const std::string& name, std::string_view bytes) {
    return audio_.get().loadEffect(name, bytes);
}

bool DeferredAudio::playEffect(const std::string& name) {
    return audio_.get().playEffect(name);
}

std::shared_ptr<AudioChannel> DeferredAudio::playTrack(std::string bytes, double volume,
                                                       double pan) {
    return audio_.get().playTrack(std::move(bytes), volume, pan);
}

void DeferredAudio::poll() {
    if (Audio* audio = audio_.made()) audio->poll();
}

HttpClient::RequestId DeferredHttpClient::get(const std::string& url, Handlers handlers) {
    return http_.get().get(url, std::move(handlers));
}

void DeferredHttpClient::cancel(RequestId id) {
    if (HttpClient* http = http_.made()) http->cancel(id);
}

size_t DeferredHttpClient::activeCount() const {
    const HttpClient* http = http_.made();
    return http ? http->activeCount() : 0;
}

void DeferredHttpClient::poll() {
    if (HttpClient* http = http_.made()) http->poll();
}

CredentialStore& DeferredCredentialStore::makeNow() const {
    if (!made()) {
        store_.make();
        // The store already counts as made here, so a request issued from within a replayed call
        // goes straight to it. The exchange empties waiting_ first, so nothing can grow the list
        // being walked.
        for (auto& call : std::exchange(waiting_, {})) call(*store_.made());
    }
    return *store_.made();
}

bool DeferredCredentialStore::available() const {
    return makeNow().available();
}

void DeferredCredentialStore::whenMade(std::function<void(CredentialStore&)> call) {
    if (CredentialStore* store = store_.made()) {
        call(*store);
    } else {
        waiting_.push_back(std::move(call));
    }
}

void DeferredCredentialStore::read(const std::string& key, ReadDone done) {
    // The key is copied because the caller's string may be gone when the queue runs.
    whenMade([key, done = std::move(done)](CredentialStore& s) mutable {
        s.read(key, std::move(done));
    });
}

void DeferredCredentialStore::write(const std::string& key, const std::string& secret,
                                    WriteDone done) {
    whenMade([key, secret, done = std::move(done)](CredentialStore& s) mutable {
        s.write(key, secret, std::move(done));
    });
}

void DeferredCredentialStore::erase(const std::string& key, WriteDone done) {
    whenMade([key, done = std::move(done)](CredentialStore& s) mutable {
        s.erase(key, std::move(done));
    });
}

bool DeferredCredentialStore::completePending(std::chrono::milliseconds limit) {
    // With nothing made and nothing queued there is nothing to wait for, so leaving early does not
    // open a store. Otherwise the queue is replayed first and the limit covers only the wait after
    // it.
    if (!made() && waiting_.empty()) return true;
    return makeNow().completePending(limit);
}

void DeferredCredentialStore::poll() {
    if (CredentialStore* store = store_.made()) store->poll();
}

}  // namespace vh
