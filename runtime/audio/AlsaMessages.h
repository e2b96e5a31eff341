#pragma once

namespace rt {

// libasound prints its own errors to stderr while SDL probes for a sound card, a dozen lines on a machine
// without one, before the dummy driver takes over and the log says so once. This hands them to the log
// at debug level instead. Call before SDL's audio starts; harmless where libasound is absent.
void routeAlsaMessagesToLog();

}  // namespace rt
