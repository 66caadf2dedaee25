#pragma once

#include <QAnyStringView>
#include <QString>

#include <initializer_list>

// Whether a voucher type is one of the given codes, ignoring case. The type is taken as given:
// callers that need it trimmed trim it first.
bool EsUnoDe(const QString &tc, std::initializer_list<QAnyStringView> tipos);
