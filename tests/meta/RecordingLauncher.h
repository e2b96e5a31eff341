/*
 * Puts a shell script in place of the program that opens addresses; the script writes its first
 * argument to a file in a temporary folder. The constructor registers the script and the
 * destructor clears it, so the object must live while addresses are opened. A test triggers the
 * opening and then calls take() for the address.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "runtime/app/OpenAddress.h"
#include "support/runtime/TempDir.h"

namespace bm::test {

// A launcher that records the address it was handed.
class RecordingLauncher {
  public:
    RecordingLauncher() {
        const std::filesystem::path launcher = _dir.path() / "launcher";
        // The script writes to another file and renames it, so a record that exists is complete.
        std::ofstream(launcher) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (_dir.path() / "tmp").string()
                                << "'\nmv '" << (_dir.path() / "tmp").string() << "' '" << record().string()
                                << "'\n";
        // Adds the right to execute, without which the script could not be started.
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
        rt::setAddressLauncherForTests(launcher);
    }
    ~RecordingLauncher() { rt::setAddressLauncherForTests({}); }
    std::filesystem::path record() const { return _dir.path() / "address"; }
    // The launcher runs detached: waits (boundedly) for it, and takes the record away.
    std::optional<std::string> take() {
        // 500 waits of 10 ms give up after about five seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!std::filesystem::exists(record())) return std::nullopt;
        std::stringstream text;
        text << std::ifstream(record()).rdbuf();
        // Otherwise the next take() would return this address again.
        std::filesystem::remove(record());
        return text.str();
    }

  private:
    TempDir _dir;
};

}  // namespace bm::test
