/*
 * Sends a target either to a detached program start or, as a URL, to the handler kept in one
 * function static, falling back to QDesktopServices while that is empty.
 */
#include "platform/shell/opener.h"

#include "platform/shell/process.h"
#include "platform/text/findfile.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace shell {

namespace {
OpenHandler &handler()
{
    static OpenHandler installed;
    return installed;
}

// "C:\…" is a path with a drive letter, not a scheme.
bool hasScheme(const QString &target)
{
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1;
}
} // namespace

QUrl documentUrl(const QString &target)
{
    if (hasScheme(target))
        return QUrl(target);
    return QUrl::fromLocalFile(QFileInfo(text::resolvePathNoCase(target)).absoluteFilePath());
}

bool openDocument(const QString &target)
{
    const QUrl url = documentUrl(target);
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

bool shellExecute(const QString &target, int windowStyle)
{
    if (!hasScheme(target)) {
        const QFileInfo file(text::resolvePathNoCase(target));
        // An executable that fails to start gives false here and is not tried as a document.
        // Folders carry the execute bit too, hence the isFile test.
        if (file.isFile() && file.isExecutable())
            return startProgram(file.absoluteFilePath(), {}, windowStyle) != 0;
    }
    return openDocument(target);
}

void setOpenHandler(OpenHandler replacement)
{
    handler() = std::move(replacement);
}

} // namespace shell
