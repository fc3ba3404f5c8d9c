// A terminal twin for tests, fuzzing and benchmarks: keys come from a
// script, and what the program shows is kept as screen models.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "console/console.h"

namespace tarven {

class ScriptedTerminal final : public Terminal {
public:
    // Queues the bytes as typed keys; '\n' and '\r' are Enter.
    void type(std::string_view text);
    void press(Key key) { script_.push_back({key, {}}); }
    void press(Key::Kind kind) { press(Key::of(kind)); }
    // Names the screen shown when the program next waits for a key.
    void mark(std::string name) { script_.push_back({Key{}, std::move(name)}); }
    // Called when the script runs out, to queue more keys; with nothing
    // queued the input ends as on a closed terminal.
    void on_empty(std::function<void(ScriptedTerminal&)> refill) { refill_ = std::move(refill); }

    void present(const ScreenModel& model) override { shown_ = model; ++presents_; }
    Key read_key() override;
    bool interrupt_pending() override;
    // The input is gone, as on a closed terminal, once the program has read
    // past the end of the script and nothing refilled it.
    bool input_lost() override { return ended_; }
    void bell() override { ++bells_; }

    // The screen as last presented.
    const ScreenModel& screen() const { return shown_; }
    // The screen as it was at a mark; an empty screen for an unknown name.
    const ScreenModel& at_mark(const std::string& name) const;
    int bells() const { return bells_; }
    long presents() const { return presents_; }
    std::size_t keys_left() const { return script_.size(); }
    long keys_read() const { return keys_read_; }

private:
    struct Step {
        Key key;
        std::string mark;  // a mark when not empty
    };
    void take_marks();

    std::deque<Step> script_;
    std::function<void(ScriptedTerminal&)> refill_;
    std::map<std::string, ScreenModel, std::less<>> marks_;
    ScreenModel shown_;
    int bells_ = 0;
    long presents_ = 0;
    long keys_read_ = 0;
    bool ended_ = false;
};

}  // namespace tarven
