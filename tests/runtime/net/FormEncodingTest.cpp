#include "runtime/net/FormFields.h"
#include "runtime/net/UrlEncoding.h"
#include "support/runtime/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

struct EncodingCase {
    const char* input;
    const char* percent;
    const char* form;
};

TEST(UrlEncoding, EncodesEveryByteOutsideItsKeptSet) {
    const EncodingCase cases[] = {
        {"AZaz09", "AZaz09", "AZaz09"},
        {"a b", "a%20b", "a+b"},
        {"-._~", "-._~", "-._%7E"},
        {"*", "%2A", "*"},
        {"&=+%?/#,", "%26%3D%2B%25%3F%2F%23%2C", "%26%3D%2B%25%3F%2F%23%2C"},
        {"\xC3\xBC\xE2\x80\x99", "%C3%BC%E2%80%99", "%C3%BC%E2%80%99"},  // "ü’": no sign extension
        {"\r\n", "%0D%0A", "%0D%0A"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::percentEncode(c.input), c.percent) << c.input;
        EXPECT_EQ(rt::formEncode(c.input), c.form) << c.input;
    }
    EXPECT_EQ(rt::percentEncode(std::string_view("a\0b", 3)), "a%00b");
}

TEST(UrlEncoding, AddressForLogDropsUserInfoQueryAndFragment) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://graph.example/me?access_token=abc&fields=id", "https://graph.example/me"},
        {"https://user:pass@host:8443/path#frag", "https://host:8443/path"},
        {"https://host/a@b?c=d", "https://host/a@b"},
        {"http://host?x=1", "http://host"},
        {"http://host", "http://host"},
        {"not a url ?token", "not a url "},
        {"http://host/a\r\nforged line", "http://host/a%0D%0Aforged line"},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(rt::addressForLog(url), expected) << url;
}

TEST(UrlEncoding, SchemeIsTheLoweredNameBeforeTheFirstColon) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"HTTPS://host/", "https"},     {"market://details?id=x", "market"}, {"a+b-c.9:rest", "a+b-c.9"},
        {"9http://host", std::nullopt}, {"://host", std::nullopt},           {"ht tp://host", std::nullopt},
        {"no colon", std::nullopt},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(rt::urlScheme(address), expected) << address;
    EXPECT_EQ(rt::asciiLowercase("Host.EXAMPLE\xC3\x84"), "host.example\xC3\x84");  // UTF-8 bytes kept
}

TEST(FormFields, EncodesUtf8TextAndNumbersInOrder) {
    rt::FormFields fields{{"gid", 3},
                          {"name", "Zo\xC3\xAB \xC3\x9Cnal & co"},
                          {"neg", -7},
                          {"big", 1234567890123LL},
                          {"real", 19.99},
                          {"whole", 3.0},
                          {"uids", std::string(R"(["1","2"])")},
                          {"empty", ""}};
    fields.add("late", 42u);
    EXPECT_EQ(fields.encoded(),
              "gid=3&name=Zo%C3%AB+%C3%9Cnal+%26+co&neg=-7&big=1234567890123&real=19.99&whole=3"
              "&uids=%5B%221%22%2C%222%22%5D&empty=&late=42");
}

TEST(FormFields, NonFiniteNumberIsSentEmptyWithALoggedError) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        bm::test::LogCapture log;
        rt::FormFields fields{{"x", bad}};
        EXPECT_EQ(fields.encoded(), "x=");
        EXPECT_TRUE(log.contains("not a finite number"));
    }
}

}  // namespace
