/*
 * Checks the fixed genre list: its size, a few fixed positions, and that each name is non-empty
 * and found again at its own index; then that lookup ignores ASCII case and nothing else; then the
 * shape of the default rating owner.
 */
#include "tags/genres.h"

#include <gtest/gtest.h>

TEST(Genres, ListHoldsTheFixedNamesInOrder)
{
    ASSERT_EQ(Genres.Count(), 148);
    EXPECT_EQ(Genres[0], "Blues");
    EXPECT_EQ(Genres[125], "Dance Hall");
    EXPECT_EQ(Genres[126], "Goa");
    EXPECT_EQ(Genres[147], "Synthpop");
    // IndexOf returning i for each entry also shows no other entry equals it when case is ignored.
    for (int i = 0; i < Genres.Count(); ++i) {
        SCOPED_TRACE(Genres[i]);
        EXPECT_FALSE(Genres[i].empty());
        EXPECT_EQ(Genres.IndexOf(Genres[i]), i); // names are unique, also ignoring case
    }
}

// Names are matched as stored, misspellings included: "trash metal" is found and "Thrash Metal" is
// not, and a trailing space also misses.
TEST(Genres, LookUpIgnoresAsciiCaseOnly)
{
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"blues", 0},
        {"BLUES", 0},
        {"trash metal", 144},
        {"Thrash Metal", -1},
        {"Goa", 126},
        {"psychadelic", 67},
        {"Psychedelic", -1},
        {"Progessive Rock", 92},
        {"Progressive Rock", -1},
        {"a CAPELLA", 123},
        {"Negerunk", 133},
        {"Bebob", 85},
        {"", -1},
        {"Blues ", -1},
        {"R&B", 14},
        {"r&b", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Genres.IndexOf(c.name), c.index);
    }
}

// The owner needs a non-empty part before ", " and must end with ".invalid".
TEST(Genres, DefaultRatingOwnerIsNameCommaDomain)
{
    const auto comma = DefaultRatingOwner.find(", ");
    ASSERT_NE(comma, std::string::npos);
    EXPECT_GT(comma, 0u);
    EXPECT_TRUE(DefaultRatingOwner.ends_with(".invalid"));
}
