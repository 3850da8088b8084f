#include "app/DeferredServices.h"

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

}  // namespace vh
