#pragma once

#include <stdexcept>

namespace varnolo::tools::atlas {

// A fault in the art or the command line; its message names the file and what is wrong, in one line.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace varnolo::tools::atlas
