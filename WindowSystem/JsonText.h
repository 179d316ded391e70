// JsonText.h: a JSON value read from text that must hold that value and nothing else.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace orvane {

// The JSON value that is the whole of `text`. None when the text is not JSON, when anything but
// white space follows the value, or when it holds a NUL byte anywhere: nlohmann's reader takes a
// NUL for the end of its input, so without this check the bytes after one would be dropped
// unseen. Usage:
//
//   const auto value = parsedJson(bytes);
//   if (!value || !value->is_object()) { /* not a document */ }
//
// `callback`, when given, sees each value as it is read and may leave it out of the result
// (nlohmann's parser callback): a reader that takes the parts of a large document as they come
// need not keep the whole tree.
[[nodiscard]] std::optional<nlohmann::json> parsedJson(
    std::string_view text, const nlohmann::json::parser_callback_t& callback = nullptr);

}  // namespace orvane
