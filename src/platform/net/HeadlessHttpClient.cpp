/*
 * Plays scripted replies through the same get, cancel and poll cycle as a real client. get()
 * settles the whole answer at once and parks it with its due time; handlers run only inside
 * poll(). Changing the reply table therefore leaves requests already made untouched.
 */
#include "platform/net/HeadlessHttpClient.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace vh {

namespace {

HeadlessHttpClient::Reply missingReply() {
    HeadlessHttpClient::Reply missing;
    missing.status = 404;
    missing.failure = HttpFailure::Status;
    return missing;
}

}  // namespace

HeadlessHttpClient::Reply HeadlessHttpClient::lookup(const std::string& url) const {
    auto it = replies_.find(url);
    if (it == replies_.end()) {
        const auto query = url.find('?');
        // A request for "a?v=3" falls back to the reply set for "a", unless "a?v=3" has its own.
        if (query != std::string::npos) it = replies_.find(url.substr(0, query));
    }
    if (it == replies_.end()) return missingReply();
    // The file's bytes go into this copy, so the table keeps only the path.
    Reply reply = it->second;
    if (reply.file.empty()) return reply;
    std::ifstream in(reply.file, std::ios::binary);
    if (!in) return missingReply();
    reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return missingReply();
    return reply;
}

HttpClient::RequestId HeadlessHttpClient::get(const std::string& url, Handlers handlers) {
    const RequestId id = nextId_++;
    requests_.push_back(url);
    Reply reply = lookup(url);
    // At clock time 1000 a delay of 250 makes the reply due at 1250.
    const int64_t due = now() + reply.delayMs;
    pending_[id] = Pending{url, std::move(handlers), std::move(reply), due};
    return id;
}

void HeadlessHttpClient::cancel(RequestId id) {
    pending_.erase(id);
}

void HeadlessHttpClient::poll() {
    // Only requests due at the start of the turn answer; the ids are taken
    // first because a handler may start or cancel requests.
    std::vector<RequestId> due;
    for (const auto& [id, pending] : pending_) {
        // Without a clock now() stays 0 and a delayed reply would never fall due, so the delay is
        // ignored.
        if (!clock_ || pending.dueMs <= now()) due.push_back(id);
    }
    for (RequestId id : due) {
        auto it = pending_.find(id);
        // A handler run earlier in this loop may have cancelled this id.
        if (it == pending_.end()) continue;
        if (it->second.reply.failure == HttpFailure::None && !it->second.reply.body.empty()) {
            const auto size = static_cast<int64_t>(it->second.reply.body.size());
            // The default -2 announces the body's real size: 500 bytes report (500, 500), while a
            // total of -1 reports (500, -1).
            const int64_t total = it->second.reply.total == -2 ? size : it->second.reply.total;
            if (auto progress = it->second.handlers.onProgress) progress(size, total);
            // The progress handler may have cancelled this request.
            it = pending_.find(id);
            if (it == pending_.end()) continue;
        }
        Pending pending = std::move(it->second);
        // Removed before onComplete runs, so the handler sees this request as no longer active and
        // may change the table.
        pending_.erase(it);
        HttpResult result;
        result.status = pending.reply.status;
        result.failure = pending.reply.failure;
        if (result.ok()) {
            result.body = std::move(pending.reply.body);
        } else {
            result.message = "scripted failure";
        }
        if (pending.handlers.onComplete) pending.handlers.onComplete(result);
    }
}

}  // namespace vh
