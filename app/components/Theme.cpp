// Theme.cpp: the theme's colours and the application palettes built from them.
#include "app/components/Theme.h"

namespace orvane::Theme {

namespace {

// Defines the theme's colours, mostly as pairs of a light and a dark variant, and builds the
// application palette of either appearance from them. No appearance is stored: resolved() asks
// isDark() about the palette it is given and picks the variant. The palettes built here must
// therefore keep the window darker than its text in the dark appearance only, or the pairs would
// resolve to the wrong side. Fills given as black or white at low opacity tint the background they
// are drawn on.
QColor grey(float white, float opacity = 1) {
    return QColor::fromRgbF(white, white, white, opacity);
}
QColor rgb(float red, float green, float blue) {
    return QColor::fromRgbF(red, green, blue);
}

}  // namespace

QColor Colour::resolved(const QPalette& palette) const {
    return isDark(palette) ? dark : light;
}

bool isDark(const QPalette& palette) {
    // The dark palette compares 0.123 with 0.92 and counts as dark, the light one 0.96 with 0.1.
    // Equal lightness counts as light.
    return palette.color(QPalette::Window).lightnessF() <
           palette.color(QPalette::WindowText).lightnessF();
}

Colour background() {
    return {grey(0.96F), grey(0.123F)};
}
Colour sidebar() {
    return {grey(0.915F), grey(0.163F)};
}
Colour cardFill() {
    return {grey(0, 0.045F), grey(1, 0.07F)};
}
Colour cardStroke() {
    return {grey(0, 0.06F), grey(1, 0.08F)};
}
Colour track() {
    return {grey(0, 0.08F), grey(1, 0.12F)};
}
Colour chip() {
    return {grey(1), grey(1, 0.16F)};
}
Colour secondary() {
    return {grey(0.37F), grey(0.64625F)};
}
Colour accent() {
    return {rgb(0.847F, 0.125F, 0.102F), rgb(1.0F, 0.42F, 0.388F)};
}
QColor accentFill() {
    return rgb(0.847F, 0.125F, 0.102F);
}
Colour positive() {
    return {rgb(0.18F, 0.612F, 0.333F), rgb(0.361F, 0.839F, 0.545F)};
}

QPen focusRing(const QPalette& palette) {
    return {accent().resolved(palette), 1.5};
}

QColor disabled(QColor colour) {
    // The opacity is scaled, not replaced, so a translucent colour stays fainter than an opaque
    // one: 0.08 becomes 0.032. Calling this twice fades the colour twice.
    colour.setAlphaF(colour.alphaF() * 0.4F);
    return colour;
}

QPalette palette(bool dark) {
    const auto pick = [dark](const Colour& c) { return dark ? c.dark : c.light; };
    // The roles the theme does not name: primary text, and the raised and sunken surfaces of
    // controls, chosen to sit with the theme's backgrounds.
    const QColor text = dark ? grey(0.92F) : grey(0.1F);
    const QColor base = dark ? grey(0.19F) : grey(1);
    const QColor button = dark ? grey(0.24F) : grey(0.99F);

    QPalette p;
    p.setColor(QPalette::Window, pick(background()));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, pick(sidebar()));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, grey(1));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, pick(secondary()));
    p.setColor(QPalette::Highlight, accentFill());
    p.setColor(QPalette::HighlightedText, grey(1));
    p.setColor(QPalette::Link, pick(accent()));
    p.setColor(QPalette::LinkVisited, pick(accent()));
    p.setColor(QPalette::Light, dark ? grey(0.36F) : grey(1));
    p.setColor(QPalette::Midlight, dark ? grey(0.3F) : grey(0.9F));
    p.setColor(QPalette::Mid, dark ? grey(0.22F) : grey(0.72F));
    p.setColor(QPalette::Dark, dark ? grey(0.1F) : grey(0.55F));
    p.setColor(QPalette::Shadow, grey(0));
    QColor disabled = pick(secondary());
    disabled.setAlphaF(0.6F);
    // setColor without a group writes a role for all groups, so these disabled colours must be set
    // after the general ones, which would otherwise overwrite them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

}  // namespace orvane::Theme
