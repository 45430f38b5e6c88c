#pragma once
// TOperationScope: marks a catalogue command as running for as long as it lives.
class TTunarisCore;

// Keeps DatabaseOperationRunning() true while a catalogue command runs; closes the
// window afterwards when that was asked for.
class TOperationScope {
public:
    explicit TOperationScope(TTunarisCore& core);
    ~TOperationScope();
    TOperationScope(const TOperationScope&) = delete;
    TOperationScope& operator=(const TOperationScope&) = delete;

private:
    TTunarisCore& core_;
};
