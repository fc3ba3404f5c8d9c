// The farewell's tune, on its own: nothing else may be defined here, so that
// a program linked with another farewell_tune() never takes this file from
// the sound room's library.
#include "sound/sound.h"

namespace tarven {

std::span<const std::string_view> farewell_tune() { return kFarewellTune; }

}  // namespace tarven
