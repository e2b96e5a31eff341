#include "runtime/app/OpenAddress.h"

#include "runtime/core/Log.h"
#include "runtime/net/UrlEncoding.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

extern char** environ;

namespace rt {

namespace fs = std::filesystem;

namespace {

fs::path& launcherOverride() {
    static fs::path program;
    return program;
}

// Resolved before forking, so the child only has to call execve.
std::optional<std::string> resolveProgram(const fs::path& program) {
    if (program.string().find('/') != std::string::npos) return program.string();
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        fs::path candidate = fs::path(dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// A refused address is logged as given, but never with control characters that could forge log lines.
std::string printable(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    return out;
}

// Starts program with one argument, detached (double fork, so no child is left for us to reap).
// Returns 0 once the program is running, else the errno of the failure.
int launchDetached(const std::string& program, const std::string& argument) {
    std::array<int, 2> pipeFds{};
    if (pipe2(pipeFds.data(), O_CLOEXEC) != 0) return errno;
    std::array<char*, 3> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                              nullptr};

    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(pipeFds[0]);
        close(pipeFds[1]);
        return error;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        close(pipeFds[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(program.c_str(), argv.data(), environ);
            int error = errno;
            [[maybe_unused]] auto n = write(pipeFds[1], &error, sizeof error);
            _exit(127);
        }
        if (grandchild < 0) {
            int error = errno;
            [[maybe_unused]] auto n = write(pipeFds[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The write end closes on a successful exec (close-on-exec): end of file means the program runs.
    int error = 0;
    ssize_t n;
    while ((n = read(pipeFds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(pipeFds[0]);
    return n == sizeof error ? error : 0;
}

}  // namespace

bool isOpenableAddress(std::string_view address) {
    if (address.empty()) return false;
    bool clean =
        std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    if (!clean) return false;
    auto scheme = urlScheme(address);
    if (!scheme) return false;
    std::string_view rest = address.substr(scheme->size() + 1);
    if (*scheme == "http" || *scheme == "https") {
        if (!rest.starts_with("//")) return false;
        std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        return !authority.empty();
    }
    return *scheme == "market" && !rest.empty();
}

bool openAddress(std::string_view address) {
    if (!isOpenableAddress(address)) {
        log().warn("Refusing to open '{}': only http, https and market addresses can be opened",
                   printable(address.substr(0, 64)));
        return false;
    }
    fs::path launcher = launcherOverride().empty() ? fs::path("xdg-open") : launcherOverride();
    auto program = resolveProgram(launcher);
    if (!program) {
        log().error("Cannot open {}: {} is not installed", addressForLog(address), launcher.string());
        return false;
    }
    if (int error = launchDetached(*program, std::string(address)); error != 0) {
        log().error("Cannot open {}: starting {} failed: {}", addressForLog(address), *program,
                    std::strerror(error));
        return false;
    }
    return true;
}

void setAddressLauncherForTests(const fs::path& program) {
    launcherOverride() = program;
}

}  // namespace rt
