#pragma once

#include <QString>

#include <optional>

// The desktop's secret store (the Secret Service on the session bus, through libsecret). On a
// machine without a session bus or without a service on it, `available()` is false at once and
// nothing waits.
namespace protect::secretstore {

bool available();

// Keeps `secret` under (service, account) in the default collection.
bool store(const QString &service, const QString &account, const QString &secret);

// The secret kept under (service, account); nothing when none is kept or no store answers.
std::optional<QString> lookup(const QString &service, const QString &account);

bool remove(const QString &service, const QString &account);

} // namespace protect::secretstore
