#pragma once

#include "platform/report/definition.h"

#include <QString>

namespace report {

// Report files are JSON text with the extension ".kqr"; saved documents (the intermediate
// format, pages with their data) start with the line documentSignature().
inline constexpr QLatin1StringView ReportExtension{"kqr"};

// The file for a report name or path: a path's own folder first, then `folder`; the name is
// matched without regard to letter case or extension, so "FC.RPT" finds "fc.kqr". A path to a
// saved document is returned as it is. Throws ErrReportNotFound.
QString findReportFile(const QString &folder, const QString &nameOrPath);

// Throws ErrBadReportFile (unreadable, not JSON, a wrong value) naming the file and the place.
Definition readReportFile(const QString &path);
Definition parseReport(const QByteArray &json, const QString &path);

} // namespace report
