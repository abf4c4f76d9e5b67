#pragma once
// The benchmarks' reading of this process's own memory figures.
#include <fstream>
#include <string>

// A line of /proc/self/status ("VmHWM:", "VmRSS:") in MB; 0 when the line is not there.
inline double statusMB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0;
}
