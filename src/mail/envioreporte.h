#pragma once

#include <QString>

// Sends a printed report by mail: the send form opens with the PDF attached and the report's
// title as subject, for the user to address and send. Installed as the print class's mail
// destination at start-up.
void EnviaReportePorCorreo(const QString &pdf, const QString &titulo);
