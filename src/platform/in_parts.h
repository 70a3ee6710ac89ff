// Work on a large buffer done in parts at once, a thread each, where the
// processor has the cores; one thread does it all where it has one.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// How many parts of at least `least` units each `units` makes, up to `most`
// and to the processor's cores; at least 1.
unsigned PartsFor(std::size_t units, std::size_t least, unsigned most);

// Runs job(0) .. job(parts - 1), each on a thread of its own (job(0) on this
// one), and returns when all are done. A part no thread can be had for runs
// on this thread. The first exception a job throws is thrown on here, after
// every job has ended.
void RunInParts(unsigned parts, const std::function<void(unsigned part)>& job);

}  // namespace platform
