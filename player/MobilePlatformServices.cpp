/*
 * Builds the set of device services that the platform layer takes over, each created here except
 * the application, which is only pointed to and stays owned elsewhere.
 */
#include "player/MobilePlatformServices.h"

#include "Settings.h"

#include "player/NetStatusMonitor.h"
#include "runtime/app/AppDirectories.h"
#include "runtime/app/Application.h"
#include "runtime/app/PreferredLanguages.h"
#include "runtime/services/DesktopAdverts.h"
#include "runtime/services/DesktopFacebook.h"
#include "runtime/services/DesktopStore.h"

namespace bm {

// The unique_ptr members make the bundle movable but not copyable, so each service has one owner
// at a time.
MobilePlatformServices MobilePlatformServices::device() {
    MobilePlatformServices services;
    services.application = rt::Application::instance();
    services.storageDirectory = rt::storageDirectory();
    services.preferredLanguages = &rt::preferredLanguages;
    rt::DesktopFacebookOptions facebook;
    // Set before the options are moved into the service below.
    facebook.graphBaseUrl = settings::facebookGraphUrl;
    services.facebook = std::make_unique<rt::DesktopFacebook>(std::move(facebook));
    services.store = std::make_unique<rt::DesktopStore>();
    services.adverts = std::make_unique<rt::DesktopAdverts>();
    services.networkChanges = std::make_unique<rt::NetworkChangeNotifier>();
    services.reachabilityUrl = NetStatusMonitor::defaultUrl();
    return services;
}

}  // namespace bm
