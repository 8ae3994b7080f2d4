// The encoded form of stored keys and values: text as UTF-16 code units
// written in one to three bytes each, URL-safe Base64 without padding, and
// the whole reversed. Stores written by earlier releases use this form, so it
// is kept bit for bit.
#pragma once

#include <string>
#include <string_view>

namespace hydrova::app {

// Both take and give UTF-8. decodeStored(encodeStored(t)) == t for any valid
// UTF-8 t without "\r\n" (which is stored as "\n").
std::string encodeStored(std::string_view text);
std::string decodeStored(std::string_view encoded);

}  // namespace hydrova::app
