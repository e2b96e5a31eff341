#include "FolderRules.h"

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace bm::test {

namespace {

namespace fs = std::filesystem;

// Rank in the graph; folders of one rank are siblings and do not see each other.
const std::map<std::string, int>& ranks() {
    static const std::map<std::string, int> table{
        {"runtime", 0}, {"shell", 1}, {"player", 2},   {"board", 2},
        {"level", 3},   {"meta", 4},  {"director", 5}, {"app", 6},
    };
    return table;
}

// What meta/, whose scenes and dialogs drive the director everywhere, may include of it. The level reaches
// the director only through an interface of its own (level/LevelDirector.h).
const std::set<std::string> directorFacade{"director/AppDirector.h"};

std::optional<int> rankOf(const std::string& folder) {
    auto found = ranks().find(folder);
    if (found == ranks().end()) return std::nullopt;
    return found->second;
}

std::string firstComponent(const std::string& path) {
    return path.substr(0, path.find('/'));
}

std::vector<std::string> quotedIncludes(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, include)) found.push_back(match[1]);
    return found;
}

// Why `included` may not appear in a file of `folder`; empty when it may.
std::string brokenRule(const std::string& folder, const std::string& included) {
    const std::string target = firstComponent(included);
    if (folder == "runtime") {
        if (included == "Settings.h") return "runtime/ reads no game setting";
        if (rankOf(target) && target != "runtime") return "runtime/ includes no game header";
        return {};
    }
    auto from = rankOf(folder);
    auto to = rankOf(target);
    if (!from || !to || target == folder || *to < *from) return {};
    if (target == "director" && folder == "meta" && directorFacade.contains(included)) return {};
    if (*to == *from) return folder + "/ and " + target + "/ are siblings";
    return folder + "/ includes a higher folder, " + target + "/";
}

// Test folders that must keep to the runtime: their programs link bm_runtime only.
std::string brokenTestRule(const std::string& included) {
    const std::string target = firstComponent(included);
    if (included == "Settings.h") return "runtime tests read no game setting";
    if (rankOf(target) && target != "runtime") return "runtime tests include no game header";
    if (target == "support" && included.rfind("support/runtime/", 0) != 0)
        return "runtime tests use only support/runtime";
    return {};
}

void scan(const fs::path& root, const fs::path& dir, const auto& rule, std::vector<LayeringViolation>& out) {
    if (!fs::is_directory(dir)) return;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        for (const std::string& included : quotedIncludes(entry.path()))
            if (std::string why = rule(included); !why.empty())
                out.push_back({fs::relative(entry.path(), root).generic_string(), included, why});
    }
}

}  // namespace

std::vector<LayeringViolation> findLayeringViolations(const fs::path& sourceRoot) {
    std::vector<LayeringViolation> found;
    for (const auto& [folder, rank] : ranks())
        scan(
            sourceRoot, sourceRoot / folder,
            [&folder](const std::string& included) { return brokenRule(folder, included); }, found);
    for (const char* tests : {"tests/runtime", "tests/support/runtime"})
        scan(sourceRoot, sourceRoot / tests, brokenTestRule, found);
    return found;
}

}  // namespace bm::test
