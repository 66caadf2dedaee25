#pragma once

#include <QString>

// The language's own run-time errors, thrown as the Err object the error idiom reads.
namespace runtimeerror {

constexpr int InvalidArgument = 5;     // invalid procedure call or argument
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int PathFileAccess = 75;

// The language's description of the error.
QString description(int number);
// `detail`, when given, follows the description after ": ".
[[noreturn]] void raise(int number, const QString &detail = QString());

} // namespace runtimeerror
