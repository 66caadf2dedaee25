#pragma once

#include <QString>

#include <stdexcept>

namespace sheet {

// A call the spreadsheet would refuse (a row already written, a column that does not exist, a
// width out of range, a file that cannot be written).
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &what) : std::runtime_error(what.toStdString()) {}
};

} // namespace sheet
