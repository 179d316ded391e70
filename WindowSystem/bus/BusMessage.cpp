// BusMessage.cpp: the header fields of a message, read through sd-bus.
#include "WindowSystem/bus/BusMessage.h"

namespace orvane::bus {
namespace {

std::string_view orEmpty(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

std::string_view BusMessage::sender() const {
    return orEmpty(sd_bus_message_get_sender(m_message));
}
std::string_view BusMessage::path() const {
    return orEmpty(sd_bus_message_get_path(m_message));
}
std::string_view BusMessage::interface() const {
    return orEmpty(sd_bus_message_get_interface(m_message));
}
std::string_view BusMessage::member() const {
    return orEmpty(sd_bus_message_get_member(m_message));
}
std::string_view BusMessage::signature() const {
    return orEmpty(sd_bus_message_get_signature(m_message, 1));
}

}  // namespace orvane::bus
