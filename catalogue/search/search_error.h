#pragma once
// The error that ends a search: a wildcard mask or a regular expression the matchers
// refuse. The text is what the user sees.
#include <stdexcept>

class ESearchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
