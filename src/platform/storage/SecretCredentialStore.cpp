#include "platform/storage/SecretCredentialStore.h"
#include "platform/runtime/Guarded.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace vh {
namespace {

const SecretSchema* schema() {
    static const SecretSchema value = {
        "net.vorhast.Client.Password",
        SECRET_SCHEMA_NONE,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &value;
}

// Without a session bus nothing can answer; asking would only start an
// autolaunch attempt.
bool sessionBusLikely() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return true;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
    }
    return false;
}

// A reply that means "the service is not there" rather than "no such entry".
bool meansUnavailable(const GError* error) {
    return error != nullptr && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

struct SecretCredentialStore::Shared {
    struct Call {
        GCancellable* cancellable = nullptr;
        std::chrono::steady_clock::time_point deadline;
        std::function<void(GObject*, GAsyncResult*)> finish;
        std::function<void()> timedOut;
    };

    std::string application;
    std::chrono::milliseconds timeout;
    bool available = true;
    bool alive = true;
    uint64_t nextId = 1;
    std::map<uint64_t, Call> calls;
    std::deque<std::function<void()>> immediate;
    // Only this store's own context is iterated, so the loop never runs
    // another library's GLib sources by accident.
    GMainContext* context = nullptr;
};

namespace {

// What travels through libsecret's user_data: which store and which call.
struct Ticket {
    std::weak_ptr<SecretCredentialStore::Shared> shared;
    uint64_t id;
};

void onReady(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Ticket> ticket(static_cast<Ticket*>(data));
    auto shared = ticket->shared.lock();
    if (!shared) return;
    auto it = shared->calls.find(ticket->id);
    if (it == shared->calls.end()) return;
    auto call = std::move(it->second);
    shared->calls.erase(it);
    // An exception must never unwind through GLib's C frames.
    if (call.finish) runGuarded([&] { call.finish(source, result); });
    g_object_unref(call.cancellable);
}

}  // namespace

SecretCredentialStore::SecretCredentialStore(std::string application,
                                             std::chrono::milliseconds timeout)
    : shared_(std::make_shared<Shared>()) {
    shared_->application = std::move(application);
    shared_->timeout = timeout;
    shared_->available = sessionBusLikely();
    shared_->context = g_main_context_new();
}

SecretCredentialStore::~SecretCredentialStore() {
    for (auto& [id, call] : shared_->calls) g_cancellable_cancel(call.cancellable);
    // Let the cancelled calls hand back their tickets; their callbacks find
    // the calls gone and do nothing.
    auto calls = std::move(shared_->calls);
    shared_->calls.clear();
    g_main_context_push_thread_default(shared_->context);
    for (int i = 0; i < 100 && g_main_context_pending(shared_->context); ++i) {
        g_main_context_iteration(shared_->context, FALSE);
    }
    g_main_context_pop_thread_default(shared_->context);
    for (auto& [id, call] : calls) g_object_unref(call.cancellable);
    g_main_context_unref(shared_->context);
}

bool SecretCredentialStore::available() const {
    return shared_->available;
}

namespace {

// Starts one libsecret call. `finish` reads the answer and gives back the
// caller's callback, which runs once the store has noted a missing service;
// `failed` is what the caller hears when the store is unavailable or the
// call times out; `launch` makes the call with the given cancellable and
// ticket. An unavailable store answers on the next poll, never from inside
// the caller's own call.
void startCall(const std::shared_ptr<SecretCredentialStore::Shared>& shared,
               std::function<std::function<void()>(GAsyncResult*, GError**)> finish,
               std::function<void()> failed,
               const std::function<void(GCancellable*, Ticket*)>& launch) {
    if (!shared->available) {
        shared->immediate.push_back(std::move(failed));
        return;
    }
    const uint64_t id = shared->nextId++;
    SecretCredentialStore::Shared::Call call;
    call.cancellable = g_cancellable_new();
    call.deadline = std::chrono::steady_clock::now() + shared->timeout;
    std::weak_ptr<SecretCredentialStore::Shared> weak = shared;
    call.finish = [weak, finish = std::move(finish)](GObject*, GAsyncResult* result) {
        GError* error = nullptr;
        auto answer = finish(result, &error);
        if (auto alive = weak.lock(); alive && meansUnavailable(error)) alive->available = false;
        if (error) g_error_free(error);
        answer();
    };
    call.timedOut = std::move(failed);
    GCancellable* cancellable = call.cancellable;
    shared->calls[id] = std::move(call);
    g_main_context_push_thread_default(shared->context);
    launch(cancellable, new Ticket{shared, id});
    g_main_context_pop_thread_default(shared->context);
}

}  // namespace

void SecretCredentialStore::read(const std::string& key, ReadDone done) {
    const std::string& application = shared_->application;
    startCall(
        shared_,
        [done](GAsyncResult* result, GError** error) {
            gchar* secret = secret_password_lookup_finish(result, error);
            std::optional<std::string> value;
            if (secret != nullptr) value = std::string(secret);
            secret_password_free(secret);
            return std::function<void()>([done, value = std::move(value)] {
                if (done) done(value);
            });
        },
        [done] {
            if (done) done(std::nullopt);
        },
        [&](GCancellable* cancellable, Ticket* ticket) {
            secret_password_lookup(schema(), cancellable, onReady, ticket, "application",
                                   application.c_str(), "key", key.c_str(), nullptr);
        });
}

void SecretCredentialStore::write(const std::string& key, const std::string& secret,
                                  WriteDone done) {
    const std::string& application = shared_->application;
    const std::string label = application + " password";
    startCall(
        shared_,
        [done](GAsyncResult* result, GError** error) {
            const bool ok = secret_password_store_finish(result, error) == TRUE;
            return std::function<void()>([done, ok] {
                if (done) done(ok);
            });
        },
        [done] {
            if (done) done(false);
        },
        [&](GCancellable* cancellable, Ticket* ticket) {
            secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                  secret.c_str(), cancellable, onReady, ticket, "application",
                                  application.c_str(), "key", key.c_str(), nullptr);
        });
}

void SecretCredentialStore::erase(const std::string& key, WriteDone done) {
    const std::string& application = shared_->application;
    startCall(
        shared_,
        [done](GAsyncResult* result, GError** error) {
            // False without an error means there was nothing to remove.
            secret_password_clear_finish(result, error);
            const bool ok = *error == nullptr;
            return std::function<void()>([done, ok] {
                if (done) done(ok);
            });
        },
        [done] {
            if (done) done(false);
        },
        [&](GCancellable* cancellable, Ticket* ticket) {
            secret_password_clear(schema(), cancellable, onReady, ticket, "application",
                                  application.c_str(), "key", key.c_str(), nullptr);
        });
}

bool SecretCredentialStore::completePending(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        poll();
        if (shared_->calls.empty() && shared_->immediate.empty()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        // The service answers from another process; a short nap between
        // polls keeps this wait from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SecretCredentialStore::poll() {
    auto self = shared_;
    auto immediate = std::move(self->immediate);
    self->immediate.clear();
    for (auto& answer : immediate) runGuarded(answer);

    // Runs what is ready, never waiting; bounded so a chatty bus cannot hold
    // a frame.
    g_main_context_push_thread_default(self->context);
    for (int i = 0; i < 64 && g_main_context_iteration(self->context, FALSE); ++i) {
    }
    g_main_context_pop_thread_default(self->context);

    // A call the service never answers ends as a failure; its late answer,
    // if any, finds the call gone.
    const auto now = std::chrono::steady_clock::now();
    std::vector<uint64_t> expired;
    for (const auto& [id, call] : self->calls) {
        if (now >= call.deadline) expired.push_back(id);
    }
    for (uint64_t id : expired) {
        auto it = self->calls.find(id);
        if (it == self->calls.end()) continue;
        auto call = std::move(it->second);
        self->calls.erase(it);
        g_cancellable_cancel(call.cancellable);
        g_object_unref(call.cancellable);
        self->available = false;
        if (call.timedOut) runGuarded(call.timedOut);
    }
}

}  // namespace vh
