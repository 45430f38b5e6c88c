#pragma once
// Process-wide genre list shared by the ID3v1 and ID3v2 readers, and the
// owner text given to new rating frames.
#include <string>
#include <string_view>

class TGenreList {
public:
    int Count() const;
    const std::string& operator[](int i) const;
    // First name equal to `name` ignoring ASCII case, or -1.
    int IndexOf(std::string_view name) const;
};

// The position of a name is its genre number (0..125 for ID3v1, up to 147 for ID3v2).
extern const TGenreList& Genres;

extern const std::string DefaultRatingOwner;
