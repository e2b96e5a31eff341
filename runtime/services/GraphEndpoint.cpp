/*
 * Checks a configured base address once, at construction, and later joins it with a version, path
 * segments and query pairs into a request URL. The verdict is stored, so url() returns it as an
 * error before assembling anything. Parts are encoded one by one and the separators added between
 * them, so the separators themselves stay unencoded.
 */
#include "runtime/services/GraphEndpoint.h"

#include "runtime/net/UrlEncoding.h"

namespace rt {

namespace {

// Cuts at the port or path: "localhost:8080/x" gives "localhost". A bracketed IPv6 host holds
// colons itself, so it ends at its bracket instead: "[::1]:80" gives "[::1]".
std::string_view hostOf(std::string_view afterScheme) {
    if (afterScheme.starts_with('[')) {
        auto end = afterScheme.find(']');
        return end == std::string_view::npos ? afterScheme : afterScheme.substr(0, end + 1);
    }
    return afterScheme.substr(0, afterScheme.find_first_of(":/"));
}

bool isLoopbackHost(std::string_view host) {
    std::string name = asciiLowercase(host);
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

}  // namespace

GraphEndpoint::GraphEndpoint(std::string baseUrl, std::string version) : _version(std::move(version)) {
    std::string_view base = baseUrl;
    // url() puts a slash before every part, so one left here would be doubled. A base of slashes
    // alone becomes empty and counts as offline.
    while (base.ends_with('/'))
        base.remove_suffix(1);
    _base = base;
    if (!_base.empty()) _problem = problemWithBase(_base);
}

std::optional<std::string> GraphEndpoint::problemWithBase(std::string_view base) {
    if (base.find_first_of("?#@") != std::string_view::npos)
        return "the Graph address may not hold a query, fragment or user info";
    auto scheme = urlScheme(base);
    if (!scheme || (*scheme != "https" && *scheme != "http") || base.substr(scheme->size(), 3) != "://")
        return "the Graph address is not an http or https URL";
    std::string_view host = hostOf(base.substr(scheme->size() + 3));
    if (host.empty()) return "the Graph address has no host";
    if (*scheme == "http" && !isLoopbackHost(host)) return "the Graph address must use HTTPS";
    return std::nullopt;
}

std::variant<std::string, GraphError> GraphEndpoint::url(const Path& path, const Query& query) const {
    // Offline comes first because an empty base is never checked and so has no stored problem.
    if (isOffline()) return GraphError{GraphErrorKind::Offline, 0, "no Graph address is configured"};
    if (_problem) return GraphError{GraphErrorKind::BadRequest, 0, *_problem};
    if (path.empty()) return GraphError{GraphErrorKind::BadRequest, 0, "the Graph path is empty"};
    std::string result = _base;
    if (!_version.empty()) result += "/" + percentEncode(_version);
    for (const auto& segment : path) {
        // Dot segments would be folded away by the client and reach another object.
        if (segment.empty() || segment == "." || segment == "..")
            return GraphError{GraphErrorKind::BadRequest, 0,
                              "a Graph path segment is empty or a dot segment"};
        result += "/" + percentEncode(segment);
    }
    char separator = '?';
    for (const auto& [name, value] : query) {
        result += separator + percentEncode(name) + "=" + percentEncode(value);
        separator = '&';
    }
    return result;
}

}  // namespace rt
