#include "meta/EnergyDialog.h"

namespace bm {

EnergyDialog::EnergyDialog() : ClosableDialog(DialogSize::Medium) {}

}  // namespace bm
