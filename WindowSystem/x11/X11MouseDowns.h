// X11MouseDowns.h: mouse-button presses anywhere on the screen, seen without grabbing anything.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// Watches for presses of the pointer's buttons on every window of the display, whichever client
// owns it, through the raw events of the X Input Extension 2 (XI 2.1, "Raw events": delivered
// to the root window of a client that selected them, also while another client holds a grab).
// Raw events carry no position; the caller reads the pointer when it handles them. Nothing is
// grabbed and no other client is disturbed. Not thread-safe: one thread owns the monitor.
//
//   auto presses = X11MouseDowns::open();
//   // when presses->fileDescriptor() is readable:
//   if (presses->takePresses() > 0) { ... }
class X11MouseDowns {
public:
    // Connects to `displayName` ($DISPLAY when empty) and selects raw button presses of all
    // master pointers on its root window. A SystemError (code 0) naming what is missing when
    // there is no display or the server lacks XInput 2.1.
    [[nodiscard]] static std::expected<X11MouseDowns, SystemError> open(
        std::string_view displayName = {});

    // The connection's socket: readable when events have arrived.
    [[nodiscard]] int fileDescriptor() const { return m_connection.fileDescriptor(); }

    // Reads, without waiting, every event that has arrived; how many were presses of a button
    // that clicks (buttons 1 to 3 and 8 and up; 4 to 7 are the wheel's steps, not clicks).
    // 0 when none were, and from then on when the server has closed the connection.
    [[nodiscard]] int takePresses();

private:
    X11MouseDowns(XConnection connection, std::uint8_t opcode)
        : m_connection(std::move(connection)), m_opcode(opcode) {}

    XConnection m_connection;
    // The extension's major opcode, which its generic events carry.
    std::uint8_t m_opcode;
};

}  // namespace orvane::x11
