// Sorting many calls without a cache miss for each: a call's first eight
// bytes as a number, a least-significant-byte-first radix sort of keys that
// hold such numbers, and a vector whose new elements are left uninitialised
// (the sort's buffers are written whole before they are read).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tarven {

// The first eight bytes of `call`, big-endian, zeros after its end: the
// order of these numbers is the order of the calls, but where they tie.
inline std::uint64_t call_prefix(std::string_view call) {
    std::uint64_t prefix = 0;
    for (std::size_t k = 0; k < 8; ++k)
        prefix = prefix << 8 | (k < call.size() ? static_cast<unsigned char>(call[k]) : 0u);
    return prefix;
}

// An allocator whose default construction leaves an element as it is.
template <class T>
struct Uninitialised : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = Uninitialised<U>;
    };
    Uninitialised() = default;
    template <class U>
    Uninitialised(const Uninitialised<U>&) {}
    template <class U>
    void construct(U* at) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// `keys` by the number whose byte `b` (0 the least) `byte(key, b)` gives,
// of kBytes bytes, keeping the order of equal ones; `other` is the buffer
// swapped with. A byte that all keys share is skipped.
template <int kBytes, class Keys, class Byte>
void radix_sort(Keys& keys, Keys& other, const Byte& byte) {
    using Key = typename Keys::value_type;
    std::vector<std::array<std::uint32_t, 256>> counts(kBytes);
    for (auto& c : counts) c.fill(0);
    for (const Key& k : keys) {
        for (int b = 0; b < kBytes; ++b) ++counts[b][byte(k, b)];
    }
    other.resize(keys.size());
    for (int b = 0; b < kBytes; ++b) {
        std::array<std::uint32_t, 256>& c = counts[b];
        if (std::find(c.begin(), c.end(), keys.size()) != c.end()) continue;  // one value for all
        std::uint32_t at = 0;
        for (std::uint32_t& n : c) {
            const std::uint32_t here = n;
            n = at;
            at += here;
        }
        for (const Key& k : keys) other[c[byte(k, b)]++] = k;
        keys.swap(other);
    }
}

}  // namespace tarven
