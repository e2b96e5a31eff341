#pragma once

namespace rt {

// Only in AddressSanitizer builds (otherwise nothing): keeps the GPU driver modules that the renderer
// loaded mapped until exit, so the leak check can name them and apply its suppression for them.
void keepGraphicsDriversMappedForLeakCheck();

}  // namespace rt
