// Process memory for tests that bound what a hostile input may cost: the
// growth of the process's private bytes and working-set peak while a piece
// of work runs, and the bytes it read meanwhile.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace testsupport {

// The most the process's memory grew while "work" ran, in bytes: the larger
// of the growth of its private bytes and of its working-set peak (an
// allocation freed again still raises the peak, when it goes past the
// earlier peak: a bound of tens of megabytes against gigabytes).
size_t MemoryGrowthDuring(const std::function<void()>& work);

// The bytes the process read (files, pipes, sockets) while "work" ran:
// the system's own count ("rchar" of the Linux process's /proc/<id>/io,
// through the drive that maps the Unix root; under Wine only), so a bound on it shows a file read whole as a time
// bound would, without depending on the machine's load. Empty when the
// count cannot be read.
std::optional<size_t> BytesReadDuring(const std::function<void()>& work);

inline constexpr size_t kMegabyte = 1024 * 1024;

} // namespace testsupport
