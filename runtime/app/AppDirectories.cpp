#include "runtime/app/AppDirectories.h"

#include "runtime/core/Log.h"

#include <SDL.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

fs::path& applicationDirectoryOverride() {
    static fs::path dir;
    return dir;
}

std::optional<fs::path> homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return fs::path(pw->pw_dir);
    return std::nullopt;
}

std::optional<fs::path> dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        if (*xdg == '/') return fs::path(xdg);
        log().warn("XDG_DATA_HOME '{}' is not an absolute path; using ~/.local/share", xdg);
    }
    auto home = homeDirectory();
    if (!home) return std::nullopt;
    return *home / ".local" / "share";
}

// Like create_directories, but each folder made is 0700 whatever the umask, as the base-directory rules
// ask of a data home that did not exist. Folders already there are left as they are.
bool createPrivateDirectories(const fs::path& path) {
    fs::path partial;
    for (const fs::path& part : path) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0) {
            if (chmod(partial.c_str(), 0700) != 0) {
                log().error("Cannot make {} private: {}", partial.string(), std::strerror(errno));
                return false;
            }
        } else if (const int error = errno; error != EEXIST) {
            // Some file systems answer a folder that exists with another error (read-only, no access).
            std::error_code ec;
            if (fs::is_directory(partial, ec)) continue;
            log().error("Cannot create {}: {}", partial.string(), std::strerror(error));
            return false;
        }
    }
    return true;
}

}  // namespace

fs::path applicationDirectory() {
    if (!applicationDirectoryOverride().empty()) return applicationDirectoryOverride();
    static const fs::path dir = [] {
        char* base = SDL_GetBasePath();
        if (!base) {
            log().error("Application directory unknown ({}); using the working directory", SDL_GetError());
            std::error_code ec;
            return fs::current_path(ec);
        }
        fs::path p(base);
        SDL_free(base);
        return p;
    }();
    return dir;
}

void setApplicationDirectoryForTests(const fs::path& dir) {
    applicationDirectoryOverride() = dir;
}

std::optional<fs::path> storageDirectory() {
    auto base = dataHome();
    if (!base) {
        log().error("Storage directory unknown: neither XDG_DATA_HOME nor a home directory is set");
        return std::nullopt;
    }
    if (!createPrivateDirectories(*base)) return std::nullopt;
    fs::path dir = *base / "brightmoss";
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        log().error("Cannot create {}: {}", dir.string(), std::strerror(errno));
        return std::nullopt;
    }
    // lstat: a link, or a folder of another user, in its place would put the player's data in their hands.
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) {
        log().error("Cannot read storage path {}: {}", dir.string(), std::strerror(errno));
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
        log().error("Storage path {} is a symbolic link; refusing it", dir.string());
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode)) {
        log().error("Storage path {} is not a directory", dir.string());
        return std::nullopt;
    }
    if (st.st_uid != getuid()) {
        log().error("Storage directory {} belongs to another user; refusing it", dir.string());
        return std::nullopt;
    }
    // The umask may have taken bits off, or an older folder may be open to others: make it exactly 0700.
    if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0) {
        log().error("Storage directory {} cannot be made private: {}", dir.string(), std::strerror(errno));
        return std::nullopt;
    }
    return dir;
}

}  // namespace rt
