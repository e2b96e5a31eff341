/*
 * Saves a variable's former value, or its absence, before each change, and replays the saved
 * values on destruction.
 */
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bm::test {

// Sets or removes environment variables and puts them back afterwards.
class ScopedEnvironment {
  public:
    ~ScopedEnvironment() {
        // Newest first, so a variable set twice ends at its original: from A to B to C, it goes
        // back to B, then A.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it)
            apply(it->first, it->second);
    }

    void set(const std::string& name, std::optional<std::string> value) {
        const char* old = getenv(name.c_str());
        // Copied at once, because the change that follows may invalidate the pointer from
        // getenv().
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        apply(name, value);
    }

  private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace bm::test
