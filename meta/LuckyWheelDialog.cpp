#include "meta/LuckyWheelDialog.h"

namespace bm {

LuckyWheelDialog::LuckyWheelDialog() : ClosableDialog(DialogSize::Large) {}

}  // namespace bm
