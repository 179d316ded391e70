// ClientList.cpp: _NET_CLIENT_LIST_STACKING and _NET_CLIENT_LIST read from the root window.
#include "WindowSystem/x11/ClientList.h"

#include <algorithm>
#include <string_view>

namespace orvane::x11 {
namespace {

// The root window's list `name`; none when it is absent or not of type WINDOW.
std::optional<std::vector<xcb_window_t>> listed(XConnection& connection, std::string_view name) {
    auto reply = connection.propertyReply(
        connection.requestProperty(connection.root(), connection.atom(name), XCB_ATOM_WINDOW));
    if (!reply || reply->type != XCB_ATOM_WINDOW) {
        return std::nullopt;
    }
    return XConnection::values32(reply.get());
}

}  // namespace

std::optional<std::vector<xcb_window_t>> clientList(XConnection& connection, ClientOrder order) {
    // Both names in one round trip the first time; cached afterwards.
    connection.internAtoms({"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"});
    if (order == ClientOrder::frontToBack) {
        if (auto list = listed(connection, "_NET_CLIENT_LIST_STACKING")) {
            return clientList(order, list, std::nullopt);
        }
    }
    return listed(connection, "_NET_CLIENT_LIST");
}

std::optional<std::vector<xcb_window_t>> clientList(
    ClientOrder order, const std::optional<std::vector<xcb_window_t>>& stacking,
    const std::optional<std::vector<xcb_window_t>>& mapped) {
    if (order == ClientOrder::frontToBack && stacking) {
        auto list = *stacking;
        std::ranges::reverse(list);
        return list;
    }
    return mapped;
}

}  // namespace orvane::x11
