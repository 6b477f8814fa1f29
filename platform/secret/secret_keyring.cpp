// glib's headers use names that Qt defines as macros; include them first.
#include <libsecret/secret.h>

#include "platform/secret/secret_keyring.h"

namespace secret_keyring {
namespace {

const char kApplication[] = "placeon";

// Static because the library is handed a pointer to it. lookup and store must both pass exactly
// these attributes, as strings, or a stored value is not found again; the entry with a null name
// ends the list.
const SecretSchema* schema() {
  static const SecretSchema kSchema = {
      "org.placeon.Secret",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &kSchema;
}

// Asks the bus whether the Secret Service name has an owner, so that no
// call waits for a service that will never start.
bool serviceAnswers() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  // NameHasOwner only asks and does not start the service. The wait is at most 2000 milliseconds,
  // and the call takes over the floating argument variant, so only the reply is released here.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
      2000, nullptr, &error);
  g_object_unref(bus);
  if (reply == nullptr) {
    g_clear_error(&error);
    return false;
  }
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned == TRUE;
}

}  // namespace

bool available() {
  // The first answer holds for the life of the process: a service that starts later goes unused
  // until the next run.
  static const bool kAvailable = serviceAnswers();
  return kAvailable;
}

std::optional<QString> lookup(const QString& key) {
  if (!available()) return std::nullopt;
  const QByteArray name = key.toUtf8();
  GError* error = nullptr;
  // The attributes are name and value pairs ended by a null pointer. No error and a null result
  // means that nothing is stored for key.
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "application", kApplication,
                                             "key", name.constData(), nullptr);
  if (error != nullptr) {
    g_clear_error(&error);
    return std::nullopt;
  }
  if (found == nullptr) return std::nullopt;
  QString value = QString::fromUtf8(found);
  // The library's own free clears the secret from memory before releasing it; value already holds
  // a copy.
  secret_password_free(found);
  return value;
}

bool store(const QString& key, const QString& value) {
  if (!available()) return false;
  const QByteArray name = key.toUtf8();
  // The label is only what keyring tools show; items are found by their attributes.
  const QByteArray label = QByteArray("Placeon ") + name;
  const QByteArray bytes = value.toUtf8();
  GError* error = nullptr;
  const gboolean stored =
      secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), bytes.constData(),
                                 nullptr, &error, "application", kApplication, "key", name.constData(), nullptr);
  // Does nothing when error is null, so success and failure share this line.
  g_clear_error(&error);
  return stored == TRUE;
}

}  // namespace secret_keyring
