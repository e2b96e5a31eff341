#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "director/AppDirector.h"
#include "player/DirectorCalls.h"
#include "player/FakePlatform.h"

namespace bm::test {

// A platform layer whose Facebook side the test scripts: a cached session or not, a login that cancels at
// once without network (as the device's does) or stays pending, and settings kept in memory ("" when absent).
class ScriptedPlatform : public FakePlatform {
  public:
    using FakePlatform::FakePlatform;

    bool cachedSession = false;
    int logins = 0;
    int logouts = 0;
    std::map<std::string, std::string> cookies;

    bool loginFbFromCache() override { return cachedSession; }
    void loginFacebook() override {
        ++logins;
        if (networkAvailable) return;
        // Before it returns, as the device's platform layer does.
        if (AppDirector* director = AppDirector::singleton()) director->cancelLoginFacebook();
        logoutFacebook();
        if (AppDirector* director = AppDirector::singleton()) director->handleInternetError();
    }
    void logoutFacebook() override {
        ++logouts;
        FakePlatform::logoutFacebook();
    }
    std::string getCookie(const std::string& name) override {
        auto found = cookies.find(name);
        return found == cookies.end() ? std::string() : found->second;
    }
    void setCookie(const std::string& name, const std::string& value, double) override {
        cookies[name] = value;
    }
};

}  // namespace bm::test
