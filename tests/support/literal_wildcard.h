#pragma once
// The wildcard matcher as first written, with backtracking: the reference the linear
// matcher is checked against (tests and fuzzing).
#include <string>

// The backtracking matcher as first written: at most eight pending '*', each
// retried with one more character; the linear one must agree with it everywhere.
struct LiteralTooDeep {};

inline bool literalCompareWild(const std::string& mask, const std::string& s)
{
    size_t m = 0, p = 0;
    struct Pending {
        size_t mask, str;
    } stack[8];
    int depth = 0;
    while (m < mask.size() || p < s.size()) {
        bool fail = false;
        if (m < mask.size() && mask[m] == '*') {
            if (depth == 8) throw LiteralTooDeep{};
            stack[depth++] = {m, p};
            ++m;
            continue;
        }
        if (m < mask.size() && mask[m] == '?') {
            if (p == s.size()) fail = true;
            else ++m, ++p;
        } else if (m == mask.size() || p == s.size() || mask[m] != s[p]) {
            fail = true;
        } else {
            ++m, ++p;
        }
        if (!fail) continue;
        if (depth == 0) return false;
        Pending top = stack[--depth];
        while (top.str == s.size()) {
            if (depth == 0) return false;
            top = stack[--depth];
        }
        ++top.str;
        m = top.mask + 1;
        p = top.str;
        stack[depth++] = top;
    }
    return true;
}
