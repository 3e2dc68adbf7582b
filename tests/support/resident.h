#pragma once

// The resident memory of this process, for the probes of what a run leaves
// behind: VmRSS of /proc/self/status, in megabytes (0 where there is none).

#include <cstdlib>
#include <fstream>
#include <string>

namespace kvtest {

inline double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0;
}

} // namespace kvtest
