#pragma once
// One search term prepared for the walk over the catalogue: its primary test (regular
// expression, wildcard mask, starts-with or any-position), the Soundex fallback and
// the file-name test, with everything per-search computed once.
#include "catalogue/store/search_columns.h" // UpperAscii

#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

// Length of the Soundex codes a search compares.
constexpr int kSearchSoundexLength = 30;

// Single-byte text upper-cased with the full Windows-1252 mapping (the key of the
// "one title per artist" look-ups).
std::string FoldedKey(std::string_view bytes);

class TTermMatcher {
public:
    enum Kind {
        Regex,
        Wild,
        Starting,
        AnyPosition
    };

    // term: Windows-1252 bytes, upper-cased (ASCII) already for Starting and AnyPosition.
    // A regular expression that does not compile throws ESearchError at the first test.
    TTermMatcher(std::string term, Kind kind, bool soundex);
    ~TTermMatcher();
    TTermMatcher(const TTermMatcher&) = delete;
    TTermMatcher& operator=(const TTermMatcher&) = delete;

    // On the Windows-1252 bytes of a record field. The bytes up to 7 past the end of f
    // must be readable (record fields always are: more of the record follows).
    bool Primary(std::string_view f);
    // On a path: the file system's bytes, UTF-8 in practice.
    bool PrimaryPath(std::string_view path);
    // Soundex of the field (upper-cased, which the code does not see) equals the term's.
    bool SoundexSimilar(std::string_view f) const;

    Kind TermKind() const { return kind_; }
    const std::string& Term() const { return term_; }

private:
    void compile();
    bool regexMatch(std::string_view subject);

    std::string term_;
    Kind kind_;
    std::string termUtf8_;
    std::string soundexCode_;
    std::string maskUpper_;
    std::string wildNeedle_;
    std::u32string mask32_;
    std::u32string path32_;
    std::string utf8Buf_;
    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_match_data_8* match_ = nullptr;
    pcre2_real_match_context_8* mctx_ = nullptr;
    std::string compileError_;
};
