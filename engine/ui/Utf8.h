#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Decodes UTF-8 into code points; a malformed or truncated sequence becomes U+FFFD, so text from
/// any file can be shown without reading past its end.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
