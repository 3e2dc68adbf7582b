#pragma once

// FLINT keeps caches of big-integer storage for each thread and frees them
// only when asked. A pool's thread outlives many tasks but not the program:
// a task that used this layer off the main thread calls this as it ends, so
// that nothing is left behind when its thread goes.
namespace kv {

void ReleaseThreadCaches();

} // namespace kv
