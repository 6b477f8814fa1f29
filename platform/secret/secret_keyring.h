#pragma once

#include <QString>

#include <optional>

// The desktop keyring through the Secret Service on the session bus.
// Secrets are stored under the attributes application "placeon" and key.
// Every call answers without blocking for long when no Secret Service runs.
namespace secret_keyring {

// True when a Secret Service answers on the session bus (asked once per
// process).
bool available();

// The value stored for key; nullopt when none is stored or the keyring
// cannot be asked.
std::optional<QString> lookup(const QString& key);

// Stores value for key; false when the keyring refused it.
bool store(const QString& key, const QString& value);

}  // namespace secret_keyring
