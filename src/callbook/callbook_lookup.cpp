/*
 * Spreads the calls over worker threads, each with its own connection, and hands the results back
 * on the calling thread. Workers claim indexes from an atomic counter and queue results under a
 * mutex. The caller drains that queue until it is empty and no worker is left, then joins the
 * threads.
 */
#include "callbook/callbook_lookup.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tarven {

LookupRunEnd run_lookups(CallbookSession& session, const std::vector<std::string>& calls, unsigned jobs,
                         const std::function<bool(const std::string& call, const StationLookup& result)>& take) {
    LookupRunEnd end;
    if (calls.empty()) return end;
    start_callbook_client();
    // No more workers than calls: 3 calls with 8 jobs start 3 threads, and 0 jobs still start one.
    const unsigned workers = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(calls.size())));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ready;
    struct Done {
        std::size_t index;
        StationLookup result;
    };
    std::deque<Done> done;
    unsigned running = workers;
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            HttpConnection connection(session.config());
            while (!stop.load()) {
                const std::size_t i = next.fetch_add(1);
                if (i >= calls.size()) break;
                StationLookup result = session.lookup(connection, calls[i]);
                if (result.kind == StationLookup::Kind::stop) stop.store(true);
                const std::lock_guard<std::mutex> lock(mutex);
                done.push_back({i, std::move(result)});
                ready.notify_one();
            }
            // Counted down under the mutex, so that the caller cannot miss the last wake-up
            // between its test and its sleep.
            const std::lock_guard<std::mutex> lock(mutex);
            --running;
            ready.notify_one();
        });
    }
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        ready.wait(lock, [&] { return !done.empty() || running == 0; });
        if (done.empty() && running == 0) break;
        Done d = std::move(done.front());
        done.pop_front();
        // Released while take runs, so that workers can go on queueing results.
        lock.unlock();
        if (d.result.kind == StationLookup::Kind::stop) {
            // Several workers may each queue a stop; the first one taken gives the reason.
            if (!end.stopped) {
                end.stopped = true;
                end.why = d.result.why;
            }
        } else {
            // Answers that arrive after a stop are kept all the same.
            ++end.handed;
            if (!take(calls[d.index], d.result)) stop.store(true);
        }
        lock.lock();
    }
    lock.unlock();
    for (std::thread& t : threads) t.join();
    return end;
}

}  // namespace tarven
