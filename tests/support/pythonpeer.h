#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A peer server written in Python (Debian's /usr/bin/python3) for one test: started with its
// arguments, it prints its port on the first line; it is stopped when the object goes.
class PythonPeer
{
public:
    PythonPeer(const QString &script, const QStringList &arguments);
    ~PythonPeer();

    PythonPeer(const PythonPeer &) = delete;
    PythonPeer &operator=(const PythonPeer &) = delete;

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};
