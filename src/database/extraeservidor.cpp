#include "database/extraeservidor.h"

QString ExtraeServidor(const QString &text)
{
    QString server = text;
    const qsizetype slash = server.indexOf(u'/');
    if (slash >= 0)
        server = server.mid(slash + 1);
    const qsizetype colon = server.indexOf(u':');
    if (colon >= 0)
        server = server.left(colon);
    return server;
}
