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

// Whether a value the server sent (a duel or card id, a kingdom id) may go
// into a request or an address as it is: letters, digits, "-" and "_", and
// not empty. Control bytes, a replaced character or an empty value are a
// broken message, and a request made of one would name nothing the server
// knows; the value is dropped with the message that brought it.
bool isPlainToken(std::string_view value);

}  // namespace vh
