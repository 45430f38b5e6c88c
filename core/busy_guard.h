#pragma once
// TBusyGuard: raises a command's busy flag and lowers it on every way out.

// Search and the catalogue sorts refuse while the flag is up. A guard made Lowered
// only binds the flag, for a command that raises it after its dialogs; either way the
// flag is down once the guard's scope is left, however it is left.
class TBusyGuard {
public:
    enum TStart { Raised, Lowered };
    explicit TBusyGuard(bool& flag, TStart start = Raised) : flag_(flag)
    {
        if (start == Raised) flag_ = true;
    }
    ~TBusyGuard() { flag_ = false; }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

    void Raise() { flag_ = true; }
    // Lowers the flag early, before the command's closing message.
    void Lower() { flag_ = false; }

private:
    bool& flag_;
};
