#pragma once
// The search engine's entry: prepares up to four terms and runs the walk of the
// search mode (normal, the cover walks, one song for a list). Options come as values
// in the context; the engine never talks to the user (the search command does).
#include "catalogue/search/search_error.h"
#include "catalogue/search/search_run.h"

#include <string_view>

// Runs one search in the mode ctx.State.Searchmode with terms as the boxes hold them
// (UTF-8). Max <= 0 does nothing. Errors of the wildcard and regular-expression
// matchers propagate as ESearchError with the grid in its "n/a" state.
TSearchOutcome Search(TSearchContext& ctx, std::string_view Title, std::string_view Artist, std::string_view Album,
                      std::string_view UserField, int Max);
