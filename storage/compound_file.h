// A stream out of a compound file (the container of .xls workbooks): sectors chained through the file's
// allocation tables, small streams inside the mini stream.
//
// Everything read is checked against the file's bytes: a chain that leaves the file, loops or ends early
// throws ErroreCartella, and a stream is never larger than the sectors actually chained, whatever size
// its directory entry declares.
#pragma once

#include <string>
#include <string_view>

namespace rovan {

// The bytes of the stream named nome (ASCII, letter case ignored) in the compound file whose whole
// content is file; throws ErroreCartella when the file is damaged or has no such stream.
std::string FlussoComposto(std::string_view file, std::string_view nome);

}  // namespace rovan
