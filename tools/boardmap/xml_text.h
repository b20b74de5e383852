// Text made safe for XML content and attribute values.
#pragma once

#include <string>
#include <string_view>

namespace tqs::cli {

// Escapes the five markup characters; a control character XML does not allow, and a byte that is
// not part of valid UTF-8, becomes U+FFFD, so that text read from any file keeps the document
// well-formed.
std::string EscapeXml(std::string_view text);

}  // namespace tqs::cli
