#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh, empty program folder for one test; the previous one is restored afterwards.
class TempProgramFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
