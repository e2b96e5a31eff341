/*
 * Stores and looks up one text per key through libsecret, running each blocking call on a detached
 * worker thread so that the caller waits no longer than the timeout. store and lookup both go
 * through runBounded, which gives back an Outcome, or nothing when the time runs out. Either kind
 * of failure ends in markUnavailable, and later calls then return at once. Whether the bus is
 * tried in the first place is settled by sessionBusExists when the object is built.
 */
#include "player/SecretStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "runtime/core/Log.h"

namespace bm {

namespace {

// Static because a worker that outlives its call may still read the schema. The zeroed `s{}`
// leaves a null name after "database", which ends the attribute list for libsecret.
const SecretSchema& schema() {
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "org.brightmoss.Session";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"database", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return value;
}

struct Outcome {
    bool ok = false;
    std::string value;
    std::string error;
};

// Runs the call on a thread of its own and waits at most `timeout`. A call that overruns is cancelled
// and left to finish by itself; it only touches the shared state it holds.
std::optional<Outcome> runBounded(std::chrono::milliseconds timeout,
                                  std::function<Outcome(GCancellable*)> call) {
    // Both threads hold this by shared_ptr, so whichever lets go last frees the cancellable.
    struct Shared {
        std::mutex mutex;
        std::condition_variable finished;
        std::optional<Outcome> outcome;
        GCancellable* cancellable = g_cancellable_new();
        ~Shared() { g_object_unref(cancellable); }
    };
    auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, call = std::move(call)] {
            // Runs before the mutex is taken: wait_for has to get the mutex back to return, so
            // holding it here would defeat the timeout.
            Outcome outcome = call(shared->cancellable);
            std::lock_guard lock(shared->mutex);
            shared->outcome = std::move(outcome);
            shared->finished.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        // A thread that can't be started is reported like a failed call, so the caller marks the
        // store unavailable.
        return Outcome{false, {}, e.what()};
    }
    std::unique_lock lock(shared->mutex);
    // The predicate also covers a worker that finished before the wait began, whose notification
    // would otherwise be missed.
    if (!shared->finished.wait_for(lock, timeout, [&] { return shared->outcome.has_value(); })) {
        g_cancellable_cancel(shared->cancellable);
        return std::nullopt;
    }
    return std::move(shared->outcome);
}

// Takes over `error` and frees it, so the message is copied out first. A null error gives "unknown
// error".
std::string takeError(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Whether this session already has a bus. Asked without one, GLib autolaunches a bus (and the bus a
// keyring daemon) that outlive the game; so only an address that names a running bus, or the
// per-user socket, counts.
bool sessionBusExists() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::string_view(address).find("autolaunch:") == std::string_view::npos;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/') return false;
    struct stat info {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

SecretStore::SecretStore(std::chrono::milliseconds timeout)
    : _timeout(timeout), _available(sessionBusExists()) {}

bool SecretStore::store(const std::string& key, const std::string& secret) {
    if (!_available) return false;
    if (_lastStored && _lastStored->first == key && _lastStored->second == secret) return true;
    // Key and secret are captured by value because the worker may still run after this method has
    // returned on a timeout.
    auto outcome = runBounded(_timeout, [key, secret](GCancellable* cancellable) {
        GError* error = nullptr;
        gboolean ok =
            secret_password_store_sync(&schema(), SECRET_COLLECTION_DEFAULT, "Brightmoss session",
                                       secret.c_str(), cancellable, &error, "database", key.c_str(), nullptr);
        return ok ? Outcome{true, {}, {}} : Outcome{false, {}, takeError(error)};
    });
    if (!outcome || !outcome->ok) {
        markUnavailable(outcome ? outcome->error : fmt::format("no answer within {} ms", _timeout.count()));
        return false;
    }
    _lastStored.emplace(key, secret);
    return true;
}

std::optional<std::string> SecretStore::lookup(const std::string& key) {
    if (!_available) return std::nullopt;
    auto outcome = runBounded(_timeout, [key](GCancellable* cancellable) {
        GError* error = nullptr;
        gchar* found =
            secret_password_lookup_sync(&schema(), cancellable, &error, "database", key.c_str(), nullptr);
        // A null result alone is no failure: without an error it means that nothing was found, and
        // it becomes "".
        if (error) return Outcome{false, {}, takeError(error)};
        Outcome outcome{true, found ? found : "", {}};
        if (found) secret_password_free(found);
        return outcome;
    });
    if (!outcome || !outcome->ok) {
        markUnavailable(outcome ? outcome->error : fmt::format("no answer within {} ms", _timeout.count()));
        return std::nullopt;
    }
    // Remembering what was found lets a later store of the same pair return without asking the
    // service.
    if (!outcome->value.empty()) _lastStored.emplace(key, outcome->value);
    return outcome->value;
}

void SecretStore::markUnavailable(const std::string& reason) {
    _available = false;
    rt::log().warn("Secret Service unavailable: {}", reason);
}

}  // namespace bm
