// SPDX-License-Identifier: Apache-2.0
#ifndef WORKPROGRESS_H
#define WORKPROGRESS_H

#include <atomic>

// Shared between a long job's workers and the window that shows its progress:
// the workers count what they finished, the window asks them to stop.
struct WorkProgress
{
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};

    bool isCancelled() const { return cancelled.load(std::memory_order_relaxed); }
    void cancel() { cancelled.store(true); }
    void step() { done.fetch_add(1, std::memory_order_relaxed); }
};

#endif // WORKPROGRESS_H
