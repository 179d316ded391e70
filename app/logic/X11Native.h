// X11Native.h: the X11 connection of Qt's own platform plugin, where the application runs on X11.
#pragma once

#include <qguiapplication_platform.h>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace orvane {

// Qt's xcb connection; nullptr when the application does not run on the xcb platform (the
// offscreen platform of the tests, Wayland).
[[nodiscard]] inline xcb_connection_t* qtX11Connection() {
    if (QGuiApplication::platformName() != QLatin1StringView("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace orvane
