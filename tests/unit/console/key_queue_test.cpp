// The queue of keys read and not yet taken: Ctrl+C first, the cap on keys
// typed ahead, and keys held while the screen cannot be seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_queue.h"

namespace tarven {
namespace {

// A script of steps: a letter pushes that character, '!' pushes Ctrl+C,
// '>' takes a key, '#' takes a key while held, '?' takes only a Ctrl+C.
// Every key taken is written out ('!' for Ctrl+C, '-' for none, and for
// '?' 'y' or 'n').
std::string run(const std::string& script, std::size_t cap = KeyQueue::kDefaultCap) {
    KeyQueue queue(cap);
    std::string out;
    for (char step : script) {
        switch (step) {
        case '!': queue.push(Key::of(Key::Kind::interrupt)); break;
        case '>':
        case '#': {
            const auto key = queue.take(step == '#');
            if (!key) out += '-';
            else if (key->kind == Key::Kind::interrupt) out += '!';
            else out += static_cast<char>(key->byte);
            break;
        }
        case '?': out += queue.take_interrupt() ? 'y' : 'n'; break;
        default: queue.push(Key::character(static_cast<unsigned char>(step))); break;
        }
    }
    return out;
}

struct Case {
    const char* name;
    const char* script;
    std::size_t cap;
    const char* taken;
};

const Case kCases[] = {
    {"keys_in_order", "abc>>>>", KeyQueue::kDefaultCap, "abc-"},
    {"ctrl_c_jumps_the_queue", "ab!c>>>>", KeyQueue::kDefaultCap, "!abc"},
    {"every_ctrl_c_is_kept", "a!!>>>", KeyQueue::kDefaultCap, "!!a"},
    {"held_keys_wait_in_order", "ab##>>", KeyQueue::kDefaultCap, "--ab"},
    {"ctrl_c_gets_through_while_held", "ab!##>>", KeyQueue::kDefaultCap, "!-ab"},
    {"taking_a_ctrl_c_leaves_the_keys", "a?b!?>>?", KeyQueue::kDefaultCap, "nyabn"},
    {"keys_beyond_the_cap_are_dropped", "abcd>>>>", 2, "ab--"},
    {"ctrl_c_beyond_the_cap_is_kept", "ab!!>>>>>", 2, "!!ab-"},
    {"a_ctrl_c_takes_room_under_the_cap", "!ab>>>", 2, "!a-"},
    {"room_comes_back_once_taken", "ab>c>>", 2, "abc"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KeyQueueCases : public ::testing::TestWithParam<Case> {};

TEST_P(KeyQueueCases, HandsOutTheKeys) {
    const Case& c = GetParam();
    EXPECT_EQ(run(c.script, c.cap), c.taken);
}

INSTANTIATE_TEST_SUITE_P(KeyQueue, KeyQueueCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyQueue, SizeCountsEveryKeyHeld) {
    KeyQueue queue;
    EXPECT_TRUE(queue.empty());
    queue.push(Key::character('a'));
    queue.push(Key::of(Key::Kind::interrupt));
    queue.push(Key::of(Key::Kind::enter));
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.take(false), Key::of(Key::Kind::interrupt));
    EXPECT_EQ(queue.take(false), Key::character('a'));
    EXPECT_EQ(queue.take(false), Key::of(Key::Kind::enter));
    EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace tarven
