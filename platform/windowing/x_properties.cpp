/*
 * Wraps the few requests to the X server that this folder needs, on the connection Qt already
 * holds. A caller takes the connection first and must stop when it is null, since the other
 * functions use it unchecked. Each fetch sends its request and waits at once for the reply, so it
 * can block for a round trip.
 */
#include "platform/windowing/x_properties.h"

#include <QGuiApplication>
#include <QHash>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace windowing::x {

namespace {

// xcb hands over a reply as malloc memory, which must be released with free, not delete.
template <typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

xcb_connection_t* connection() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* x) { return xcb_setup_roots_iterator(xcb_get_setup(x)).data->root; }

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  // The application has one X connection: its atoms are asked for once.
  static QHash<QByteArray, xcb_atom_t> known;
  if (const auto found = known.constFind(name); found != known.cend()) return found.value();
  // The 0 lets the server create an atom nobody has named yet.
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  known.insert(name, value);
  return value;
}

QList<quint32> values(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  // The length counts 32-bit units: at most 4096 values are read, and a longer property is cut
  // there.
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 4096), nullptr), &std::free);
  // An unset property comes back with format 0, so it ends here as an empty list.
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
  return QList<quint32>(data, data + reply->value_len);
}

}  // namespace windowing::x
