#pragma once

#include <QString>

namespace report {

// Error numbers of the report engine; the description always names the report and the culprit.
enum ErrorCode {
    ErrReportNotFound = 20501,  // no report file for the name asked
    ErrBadReportFile = 20502,   // the file cannot be read as a report
    ErrUnknownField = 20503,    // a field names no table of the report or no column
    ErrUnknownFormula = 20504,  // a formula names no formula of the report
    ErrBadSelection = 20505,    // the record-selection formula cannot be parsed
    ErrBadPicture = 20506,      // a picture file or field cannot be read as an image
    ErrOutput = 20507,          // the file, printer or window could not be written
    ErrUnavailable = 20509      // a destination this installation cannot serve
};

// Throws the error (an ado::Exception, which every caller's error idiom reads).
[[noreturn]] void fail(int code, const QString &description);

} // namespace report
