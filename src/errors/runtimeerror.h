#pragma once

#include <QString>

// The language's own run-time errors, thrown as the Err object the error idiom reads.
namespace runtimeerror {

constexpr int InvalidArgument = 5;     // invalid procedure call or argument
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int OutOfStackSpace = 28;
constexpr int PathFileAccess = 75;
constexpr int ObjectNotSet = 91;       // object variable or With block variable not set
constexpr int InvalidUseOfNull = 94;
constexpr int ObjectRequired = 424;
constexpr int DuplicateKey = 457;      // key already associated with an element

// The language's description of the error.
QString description(int number);
// `detail`, when given, follows the description after ": ".
[[noreturn]] void raise(int number, const QString &detail = QString());

} // namespace runtimeerror
