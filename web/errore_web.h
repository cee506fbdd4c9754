// The one error of the web price list: the service or the repository could not be reached, did not answer
// in time, answered an HTTP error or a SOAP fault, or answered something that is not what was asked.
#pragma once

#include <stdexcept>

namespace rovan {

class ErroreWeb : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rovan
