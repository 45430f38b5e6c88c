/*
 * Backs the process-wide Genres list. The genre names sit in a function-local static array of 148
 * entries whose positions are the genre numbers, and a stateless TGenreList reads through it.
 * Count, operator[] and IndexOf all reach the array through genreNames, so it is built on first
 * use whatever order static initialisation runs in. The file also defines DefaultRatingOwner.
 */
#include "tags/genres.h"

#include <array>

namespace {

// The misspellings (Psychadelic, Bebob, Progessive Rock, A capella, Negerunk,
// Trash Metal) are kept: tags in the wild and look-ups by name rely on them.
const std::array<std::string, 148>& genreNames()
{
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe.
    static const std::array<std::string, 148> names = {
        "Blues",
        "Classic Rock",
        "Country",
        "Dance",
        "Disco",
        "Funk",
        "Grunge",
        "Hip-Hop",
        "Jazz",
        "Metal",
        "New Age",
        "Oldies",
        "Other",
        "Pop",
        "R&B",
        "Rap",
        "Reggae",
        "Rock",
        "Techno",
        "Industrial",
        "Alternative",
        "Ska",
        "Death Metal",
        "Pranks",
        "Soundtrack",
        "Euro-Techno",
        "Ambient",
        "Trip-Hop",
        "Vocal",
        "Jazz+Funk",
        "Fusion",
        "Trance",
        "Classical",
        "Instrumental",
        "Acid",
        "House",
        "Game",
        "Sound Clip",
        "Gospel",
        "Noise",
        "AlternRock",
        "Bass",
        "Soul",
        "Punk",
        "Space",
        "Meditative",
        "Instrumental Pop",
        "Instrumental Rock",
        "Ethnic",
        "Gothic",
        "Darkwave",
        "Techno-Industrial",
        "Electronic",
        "Pop-Folk",
        "Eurodance",
        "Dream",
        "Southern Rock",
        "Comedy",
        "Cult",
        "Gangsta",
        "Top 40",
        "Christian Rap",
        "Pop/Funk",
        "Jungle",
        "Native American",
        "Cabaret",
        "New Wave",
        "Psychadelic",
        "Rave",
        "Showtunes",
        "Trailer",
        "Lo-Fi",
        "Tribal",
        "Acid Punk",
        "Acid Jazz",
        "Polka",
        "Retro",
        "Musical",
        "Rock & Roll",
        "Hard Rock",
        "Folk",
        "Folk-Rock",
        "National Folk",
        "Swing",
        "Fast Fusion",
        "Bebob",
        "Latin",
        "Revival",
        "Celtic",
        "Bluegrass",
        "Avantgarde",
        "Gothic Rock",
        "Progessive Rock",
        "Psychedelic Rock",
        "Symphonic Rock",
        "Slow Rock",
        "Big Band",
        "Chorus",
        "Easy Listening",
        "Acoustic",
        "Humour",
        "Speech",
        "Chanson",
        "Opera",
        "Chamber Music",
        "Sonata",
        "Symphony",
        "Booty Bass",
        "Primus",
        "Porn Groove",
        "Satire",
        "Slow Jam",
        "Club",
        "Tango",
        "Samba",
        "Folklore",
        "Ballad",
        "Power Ballad",
        "Rhythmic Soul",
        "Freestyle",
        "Duet",
        "Punk Rock",
        "Drum Solo",
        "A capella",
        "Euro-House",
        "Dance Hall",
        "Goa",
        "Drum & Bass",
        "Club-House",
        "Hardcore",
        "Terror",
        "Indie",
        "BritPop",
        "Negerunk",
        "Polsk Punk",
        "Beat",
        "Christian Gangsta Rap",
        "Heavy Metal",
        "Black Metal",
        "Crossover",
        "Contemporary Christian",
        "Christian Rock",
        "Merengue",
        "Salsa",
        "Trash Metal",
        "Anime",
        "JPop",
        "Synthpop",
    };
    // Returns a reference to the static, so callers never copy the array.
    return names;
}

char asciiLower(char c)
{
    // ASCII only. Bytes of UTF-8 sequences pass through unchanged, so non-ASCII letters must match
    // exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    // Lowering keeps the length, so names of different sizes can never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// Stateless: binding the reference to it is constant initialisation, so
// Genres is usable from any other static initialiser.
const TGenreList genreListObject;

} // namespace

int TGenreList::Count() const
{
    // Always 148, the array's fixed size.
    return static_cast<int>(genreNames().size());
}

const std::string& TGenreList::operator[](int i) const
{
    // at() throws std::out_of_range outside 0..147; a negative i becomes a huge size_t and throws
    // too.
    return genreNames().at(static_cast<size_t>(i));
}

int TGenreList::IndexOf(std::string_view name) const
{
    const auto& names = genreNames();
    // Linear search in table order, returning the first match: IndexOf("rock") gives 17.
    for (size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoreAsciiCase(names[i], name))
            return static_cast<int>(i);
    return -1;
}

// Bound to the stateless object, so using it needs no constructor to have run.
const TGenreList& Genres = genreListObject;

// A std::string is initialised dynamically, unlike Genres, so static initialisers in other files
// cannot count on it being built yet.
const std::string DefaultRatingOwner = "Tunaris Catalogue, tunaris.invalid";
