// The errors of the table layer. A table that cannot be opened or moved raises EDatabaseError with
// a text for the user; a field value that does not convert raises EConvertError. Callers catch
// them around each command, as the programs' handlers do.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

class EDatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kClosedDataset = "Cannot perform this operation on a closed dataset";

}  // namespace db
