#pragma once

#include <QString>

#include <functional>

namespace elcodigo {

// Called between a code's maximum and its insert; tests stand in for another workstation
// there. Empty restores nothing-in-between.
void setAntesDeInsertar(std::function<void(const QString &tabla, const QString &codigo)> f);

} // namespace elcodigo
