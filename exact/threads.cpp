#include "exact/threads.h"

#include <flint/flint.h>

namespace kv {

void ReleaseThreadCaches() {
    flint_cleanup();
}

} // namespace kv
