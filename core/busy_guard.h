#pragma once
// TBusyGuard: holds the catalogue busy (`buildflag`) for as long as it lives; guards nest.
class TTunarisCore;

// `buildflag`: how many commands hold the catalogue busy. Only TBusyGuard raises and
// lowers it; commands that must not start meanwhile ask TTunarisCore::RefuseWhileOperation.
class TBuildflag {
public:
    explicit operator bool() const { return depth_ > 0; }

private:
    friend class TBusyGuard;
    int depth_ = 0;
};

// Raises `buildflag` for its scope, however the scope is left; an inner guard's end
// leaves an outer one's raise standing. A close asked for meanwhile waits for the
// dispatcher, after the command: the guard's end does no window work.
class TBusyGuard {
public:
    explicit TBusyGuard(TTunarisCore& core);
    ~TBusyGuard();
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    TTunarisCore& core_;
};
