#pragma once

#include <string>
#include <string_view>

namespace vh {

// Text typed by the user (names, nicks, e-mail addresses, passwords, chat
// lines, mail, prices) without the characters that give a request its
// structure: "&" between pairs, "=" between key and value, the double quote
// that closes the parameter text, and the line feed that ends the request
// with the carriage return that a server may take as part of that ending.
// Every screen passes typed text through this before putting it into a
// parameter text, so no typed value can add a parameter or a request.
std::string withoutRequestSeparators(std::string_view typed);

}  // namespace vh
