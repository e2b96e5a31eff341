#pragma once

namespace bm {

// The three dialog backgrounds; the numbers are the size codes dialogs are made with.
enum class DialogSize { Small = 1, Medium = 2, Large = 3 };

}  // namespace bm
