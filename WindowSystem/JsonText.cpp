// JsonText.cpp: strict JSON reading.
#include "WindowSystem/JsonText.h"

namespace orvane {

std::optional<nlohmann::json> parsedJson(std::string_view text,
                                         const nlohmann::json::parser_callback_t& callback) {
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    nlohmann::json value = nlohmann::json::parse(text, callback, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error, or text after the value, comes back from parse() as a
    // discarded value instead of a throw, so it is caught here.
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace orvane
