/*
 * Checks how an endpoint joins a base address, a version, path parts and query pairs into a URL,
 * and when it returns an error instead. A base that is not acceptable is reported by problem() and
 * again by url(), while an empty base means offline and is no problem.
 */
#include "runtime/services/GraphEndpoint.h"

#include <gtest/gtest.h>

namespace {

using rt::GraphEndpoint;
using rt::GraphErrorKind;

// Folds both outcomes into one string, so an unexpected error shows its message in the failed
// comparison.
std::string urlOf(const GraphEndpoint& endpoint, const GraphEndpoint::Path& path,
                  const GraphEndpoint::Query& query = {}) {
    auto result = endpoint.url(path, query);
    if (const auto* error = std::get_if<rt::GraphError>(&result)) return "error: " + error->message;
    return std::get<std::string>(result);
}

TEST(GraphEndpointTest, BuildsVersionedAddressesWithEncodedPartsBelowTheBase) {
    // Both trailing slashes must go, or the version would follow an empty path segment.
    GraphEndpoint endpoint("https://graph.example.com//", "v2.6");
    EXPECT_FALSE(endpoint.problem());
    EXPECT_EQ(urlOf(endpoint, {"me"}, {{"fields", "id,name,currency,locale"}}),
              "https://graph.example.com/v2.6/me?fields=id%2Cname%2Ccurrency%2Clocale");
    EXPECT_EQ(urlOf(endpoint, {"me", "apprequests"}, {{"fields", "id"}, {"limit", "25"}}),
              "https://graph.example.com/v2.6/me/apprequests?fields=id&limit=25");
    // The two UTF-8 bytes of one letter are escaped separately, and & becomes %26.
    EXPECT_EQ(urlOf(endpoint, {"Zo\xC3\xAB&x"}), "https://graph.example.com/v2.6/Zo%C3%AB%26x");
}

TEST(GraphEndpointTest, AcceptsHttpsAnywhereAndPlainHttpOnlyToLoopback) {
    for (const char* base : {"https://graph.example.com", "HTTPS://graph.example.com:8443/root",
                             "http://127.0.0.1:5000", "http://localhost", "http://[::1]:80"}) {
        EXPECT_FALSE(GraphEndpoint(base, "v2.6").problem()) << base;
    }
    // The second entry only starts like a loopback address, so the host must be compared whole.
    for (const char* base :
         {"http://graph.example.com", "http://127.0.0.1.example.com", "ftp://graph.example.com",
          "graph.example.com", "https://", "https://graph.example.com/?x=1", "https://user@graph.example.com",
          "https://graph.example.com/#top"}) {
        auto endpoint = GraphEndpoint(base, "v2.6");
        EXPECT_TRUE(endpoint.problem()) << base;
        auto result = endpoint.url({"me"});
        ASSERT_TRUE(std::holds_alternative<rt::GraphError>(result)) << base;
        EXPECT_EQ(std::get<rt::GraphError>(result).kind, GraphErrorKind::BadRequest) << base;
    }
}

TEST(GraphEndpointTest, AnEmptyBaseIsOfflineNotAFault) {
    GraphEndpoint endpoint("", "v2.6");
    EXPECT_TRUE(endpoint.isOffline());
    EXPECT_FALSE(endpoint.problem());
    auto result = endpoint.url({"me"});
    ASSERT_TRUE(std::holds_alternative<rt::GraphError>(result));
    EXPECT_EQ(std::get<rt::GraphError>(result).kind, GraphErrorKind::Offline);
}

}  // namespace
