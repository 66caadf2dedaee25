#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// Captures what the program opens with the desktop's handler (shell::openDocument) instead of
// opening it. Installs itself while it lives.
class OpenRecorder
{
public:
    OpenRecorder();
    ~OpenRecorder();

    OpenRecorder(const OpenRecorder &) = delete;
    OpenRecorder &operator=(const OpenRecorder &) = delete;

    const QList<QUrl> &urls() const { return m_urls; }
    // Each URL as a local path for files, else as the desktop receives it (encoded).
    QStringList targets() const;
    // What the handler answers from now on (true: opened).
    void setResult(bool opened) { m_result = opened; }

private:
    QList<QUrl> m_urls;
    bool m_result = true;
};
