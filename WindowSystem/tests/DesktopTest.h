// DesktopTest.h: a test fixture whose suite shares one private desktop and a connection to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/tests/TestDesktop.h"
#include "WindowSystem/x11/XConnection.h"

namespace orvane::testing {

// Derived fixtures start the desktop in their SetUpTestSuite() with startDesktop(options); each
// test gets a fresh connection to it in m_connection.
class DesktopTest : public ::testing::Test {
protected:
    static void startDesktop(const std::vector<std::string>& options = {}) {
        auto desktop = TestDesktop::start(options);
        ASSERT_TRUE(desktop.has_value()) << desktop.error();
        s_desktop = std::make_unique<TestDesktop>(std::move(*desktop));
    }
    static void TearDownTestSuite() { s_desktop.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_desktop) << "the desktop did not start";
        auto connection = x11::XConnection::open(s_desktop->display());
        ASSERT_TRUE(connection.has_value()) << connection.error().description;
        m_connection.emplace(std::move(*connection));
    }

    // Waits until the window manager has decorated the window, which it shows by setting its
    // extents; whether it did.
    bool managed(xcb_window_t window) {
        return waitUntil([&] {
            return !m_connection->cardinals(window, m_connection->atom("_NET_FRAME_EXTENTS"))
                        .empty();
        });
    }

    // The first client window of a process started on the desktop, once it is managed;
    // XCB_WINDOW_NONE when none appears.
    xcb_window_t clientOf(pid_t pid) {
        xcb_window_t found = XCB_WINDOW_NONE;
        waitUntil([&] {
            auto clients = clientsOf(*m_connection, pid);
            found = clients.empty() ? xcb_window_t{XCB_WINDOW_NONE} : clients.front();
            return found != XCB_WINDOW_NONE;
        });
        if (found != XCB_WINDOW_NONE && !managed(found)) {
            return XCB_WINDOW_NONE;
        }
        return found;
    }

    static inline std::unique_ptr<TestDesktop> s_desktop;
    std::optional<x11::XConnection> m_connection;
};

}  // namespace orvane::testing
