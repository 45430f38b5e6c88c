#pragma once
// TElapsed: wall-clock seconds since a command's start, for its closing message;
// SteadySeconds: the steady clock in seconds, for a clock that tests may replace.
#include <chrono>

inline double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class TElapsed {
public:
    TElapsed() : start_(std::chrono::steady_clock::now()) {}
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};
