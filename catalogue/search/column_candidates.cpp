/*
 * Gives a search walk the ascending record indices worth visiting for one term, scanning the
 * column lazily. Next serves candidates from a buffer and, once it runs dry, scans the next block
 * from the larger of from and the scanned end, with blocks doubling from 4096 up to 65536. With
 * Soundex, scanBlock adds records starting with the term's upper-cased first byte that pass
 * SoundexSimilar.
 */
#include "catalogue/search/column_candidates.h"

#include "catalogue/search/term_matcher.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kFirstBlock = 4096;
constexpr int32_t kLargestBlock = 65536;

} // namespace

TColumnCandidates::TColumnCandidates(const TSearchColumnView& col, const TTermMatcher& m, bool soundex)
    : col_(col), matcher_(&m), count_(col.Count), soundex_(soundex), block_(kFirstBlock)
{
}

int32_t TColumnCandidates::Next(int32_t from)
{
    for (;;) {
        while (at_ < buffer_.size() && buffer_[at_] < from) ++at_;
        if (at_ < buffer_.size()) return buffer_[at_];
        if (scanned_ >= count_) return count_;
        // Records between scanned_ and from are never scanned, since from never decreases.
        const int32_t first = std::max(from, scanned_);
        if (first >= count_) return count_;
        // With count 5000 and first 0, the 4096 block ends at 4096; the next (8192) ends at 5000.
        const int32_t last = count_ - first > block_ ? first + block_ : count_;
        block_ = std::min(block_ * 2, kLargestBlock);
        buffer_.clear();
        at_ = 0;
        scanBlock(first, last);
        scanned_ = last;
    }
}

void TColumnCandidates::scanBlock(int32_t first, int32_t last)
{
    const std::string& term = matcher_->Term();
    const TColumnMatch how =
        matcher_->TermKind() == TTermMatcher::Starting ? TColumnMatch::Starting : TColumnMatch::AnyPosition;
    if (!soundex_) {
        ScanColumn(col_, term, how, first, last, buffer_);
        return;
    }
    hits_.clear();
    ScanColumn(col_, term, how, first, last, hits_);
    // A Soundex code starts with the field's first byte, upper-cased as the column is.
    const char lead = static_cast<char>(UpperAscii(term[0]));
    size_t k = 0;
    for (int32_t i = first; i < last; ++i) {
        const uint32_t s = col_.Start[i];
        // hits_ is ascending, so k moves along it in step with i.
        bool hit = k < hits_.size() && hits_[k] == i;
        if (hit) ++k;
        else if (col_.Text[s] == lead)
            hit = matcher_->SoundexSimilar(std::string_view(col_.Text + s, col_.Start[i + 1] - s));
        if (hit) buffer_.push_back(i);
    }
}
