#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace tollvane
{
// Runs `attempt` until it reports a whole copy of what the audio thread writes. Attempts made back
// to back all land inside one write pass, so after the first retry the message thread pauses in
// growing steps (up to 4 ms, shorter than a block); after two seconds it gives up and says so.
template <typename Attempt>
bool retryUntilWholeCopy (Attempt&& attempt)
{
    using namespace std::chrono;
    const auto giveUpAt = steady_clock::now() + seconds (2);
    auto pause = microseconds (250);

    for (int tries = 0;; ++tries)
    {
        if (attempt())
            return true;
        if (steady_clock::now() > giveUpAt)
            return false;

        if (tries == 0)
        {
            std::this_thread::yield();
            continue;
        }
        std::this_thread::sleep_for (pause);
        pause = std::min (pause * 2, microseconds (4000));
    }
}
} // namespace tollvane
