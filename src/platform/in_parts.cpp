/*
 * Picks a part count from the work's size, then runs the parts on threads, keeping each part's
 * exception in its own slot until the threads are joined.
 */
#include "platform/in_parts.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

unsigned PartsFor(std::size_t units, std::size_t least, unsigned most) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // Division rounds down, so 10 units with `least` 4 make 2 parts; 3 units make 0, raised to 1
  // below.
  const std::size_t parts =
      std::min({units / std::max<std::size_t>(least, 1), cores, static_cast<std::size_t>(most)});
  return static_cast<unsigned>(std::max<std::size_t>(parts, 1));
}

void RunInParts(unsigned parts, const std::function<void(unsigned part)>& job) {
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](unsigned part) {
    try {
      job(part);
    } catch (...) {
      // An exception leaving a thread's function would end the program.
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(run, part);
    } catch (const std::system_error&) {
      run(part);  // no thread to be had: this one does the part itself
    }
  }
  if (parts > 0) run(0);
  // The threads use `failures` and `job` by reference, so they must end before anything is thrown.
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace platform
