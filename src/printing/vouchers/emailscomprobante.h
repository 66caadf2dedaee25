#pragma once

#include <QString>

// The e-mail recipients of a voucher of the account `Cuenta`: the addresses of the account's
// contacts that asked for payments and collections, and for work orders ("OT") or purchase
// orders ("OC") also for that kind; for other types every such contact. Without one, the
// account's additional e-mail. Addresses joined by ";" without a trailing one. Failures reach
// the caller.
QString ObtieneEmailsComprobante(const QString &TC, const QString &Cuenta);
