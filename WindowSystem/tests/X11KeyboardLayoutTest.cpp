// X11KeyboardLayoutTest.cpp: the cached keyboard layout follows setxkbmap and group switches on
// a real server, from the connection's events alone.
#include "WindowSystem/x11/KeyboardLayout.h"

#include <gtest/gtest.h>
// xkb.h names a member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "WindowSystem/tests/DesktopTest.h"

namespace orvane {
namespace {

using testing::TestDesktop;
using testing::waitUntil;

// X keycodes of the keys that type Y and ; on a US layout.
constexpr std::uint32_t keyY = 29, keySemicolon = 47;

class X11KeyboardLayoutTest : public testing::DesktopTest {
protected:
    static void SetUpTestSuite() { startDesktop(); }
    void TearDown() override { setLayout({"-layout", "us"}); }

    void setLayout(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"setxkbmap", "-display", s_desktop->display()});
        ASSERT_EQ(TestDesktop::run(arguments), 0);
    }

    // Feeds the connection's events to the cache until the key types `text`; whether it did.
    bool types(x11::KeyboardLayoutCache& cache, std::uint32_t keycode, const std::string& text) {
        return waitUntil([&] {
            while (x11::Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection->get())}) {
                cache.handle(*event);
            }
            const x11::KeyboardLayout* layout = cache.layout();
            return layout && layout->typedCharacter(keycode) == text;
        });
    }

    // Locks the keyboard in `group` (0 is the first), as a layout switch key does.
    void lockGroup(std::uint8_t group) {
        xcb_xkb_latch_lock_state(m_connection->get(), XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0,
                                 0);
        m_connection->flush();
    }
};

TEST_F(X11KeyboardLayoutTest, FollowsALayoutChangeAtRunTime) {
    x11::KeyboardLayoutCache cache(m_connection->get());
    ASSERT_TRUE(types(cache, keyY, "y"));
    EXPECT_EQ(cache.layout()->typedCharacter(keySemicolon), ";");

    setLayout({"-layout", "de"});
    EXPECT_TRUE(types(cache, keyY, "z"));
    EXPECT_EQ(cache.layout()->typedCharacter(keySemicolon), "ö");
    EXPECT_EQ(cache.layout()->keycodeGiving('z'), keyY);

    setLayout({"-layout", "us"});
    EXPECT_TRUE(types(cache, keyY, "y"));
}

TEST_F(X11KeyboardLayoutTest, FollowsTheActiveGroup) {
    setLayout({"-layout", "us,de"});
    x11::KeyboardLayoutCache cache(m_connection->get());
    ASSERT_TRUE(types(cache, keyY, "y"));
    const x11::KeyboardLayout* before = cache.layout();

    lockGroup(1);
    EXPECT_TRUE(types(cache, keyY, "z"));
    EXPECT_EQ(cache.layout()->group(), 1u);
    // A switch of group keeps the keymap: no new one was read for it.
    EXPECT_EQ(cache.layout(), before);

    lockGroup(0);
    EXPECT_TRUE(types(cache, keyY, "y"));
}

}  // namespace
}  // namespace orvane
