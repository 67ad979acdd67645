#pragma once

#include <stdexcept>

namespace bumpfall {

// A preference write that the store refused (disk full, read-only file, I/O error). The value is unchanged.
class PlayerPrefsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bumpfall
