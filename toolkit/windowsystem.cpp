/*
 * Sorts the platform into one of three answers about bringing an open window to the front. A
 * platform other than xcb is answered without touching X11; on xcb the connection is borrowed from
 * Qt, and the root window's properties are read only once XWayland has been recognized. These
 * queries wait for the X server's reply, so the result is worked out once and kept.
 */
#include "toolkit/windowsystem.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace toolkit {

namespace {

// The 1 asks only for an atom that already exists: a name nobody has interned gives XCB_ATOM_NONE,
// as a failed request does.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // xcb allocates replies with malloc and leaves them to the caller, hence std::free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Xwayland names its outputs XWAYLAND0, XWAYLAND1...; from version 23 on it
// also offers an extension of that name.
bool onXWayland(xcb_connection_t *connection)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (std::any_of(screens.begin(), screens.end(),
                    [](const QScreen *screen) { return screen->name().startsWith(QLatin1String("XWAYLAND")); }))
        return true;
    // As an array its size is known: 9 with the closing null, which is taken off because the
    // protocol wants the 8 letters alone.
    const char name[] = "XWAYLAND";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr),
        &std::free);
    return reply != nullptr && reply->present != 0;
}

// Whether the window manager lists _NET_CLIENT_LIST_STACKING among what it
// supports: one that keeps its windows' stacking order publishes it.
bool publishesStacking(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t stacking = atom(connection, "_NET_CLIENT_LIST_STACKING");
    if (supported == XCB_ATOM_NONE || stacking == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr),
        &std::free);
    // A property that is not set comes back with format 0 and ends here; 32 means four-byte items.
    if (reply == nullptr || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == stacking)
            return true;
    }
    return false;
}

FrontRequest find()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return FrontRequest::MayBeDropped;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *const connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return FrontRequest::HandledByWindowManager;
    const xcb_screen_t *const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen != nullptr && onXWayland(connection) && !publishesStacking(connection, screen->root))
        return FrontRequest::KeyboardOnly;
    return FrontRequest::HandledByWindowManager;
}

} // namespace

FrontRequest frontRequest()
{
    // The first call must come after the application object exists, since find() asks it for the
    // platform and the connection.
    static const FrontRequest answer = find();
    return answer;
}

} // namespace toolkit
