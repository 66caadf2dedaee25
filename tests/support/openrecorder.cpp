#include "tests/support/openrecorder.h"

#include "platform/shell/opener.h"

OpenRecorder::OpenRecorder()
{
    shell::setOpenHandler([this](const QUrl &url) {
        m_urls.append(url);
        return m_result;
    });
}

OpenRecorder::~OpenRecorder()
{
    shell::setOpenHandler({});
}

QStringList OpenRecorder::targets() const
{
    QStringList targets;
    for (const QUrl &url : m_urls)
        targets << (url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
    return targets;
}
