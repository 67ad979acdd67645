#pragma once

#include <stdexcept>

namespace bumpfall {

// A text that is not a number in the expected form.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number outside the range of the type it is read into.
class OverflowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bumpfall
