#pragma once

#include <QString>

// The server name to connect to: what follows the first "/", up to the first ":".
QString ExtraeServidor(const QString &text);
