// The libFuzzer entry point of one target, chosen by TARVEN_FUZZ_TARGET.
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tarven::fuzz::TARVEN_FUZZ_TARGET(data, size);
}
