#include "platform/sheet/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace sheet {

namespace {

// A free name in the folder for the workbook's own file.
QString reservedName(const QString &folder)
{
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Libro-XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

} // namespace

Workbook::Workbook(int sheets, const QString &folder)
{
    m_path = reservedName(folder);
    if (m_path.isEmpty())
        throw Error(QStringLiteral("No se puede crear un archivo en %1").arg(folder));
    const QByteArray file = QFile::encodeName(m_path);
    const QByteArray tmp = QFile::encodeName(folder);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    m_book = workbook_new_opt(file.constData(), &options);
    m_formats.setWorkbook(m_book);
    if (!m_book) {
        QFile::remove(m_path);
        throw Error(QStringLiteral("No se puede crear el libro %1").arg(m_path));
    }
    for (int i = 1; i <= std::max(sheets, 1); ++i) {
        const QString name = QStringLiteral("Hoja%1").arg(i);
        lxw_worksheet *ws = workbook_add_worksheet(m_book, name.toUtf8().constData());
        m_sheets.push_back(std::unique_ptr<Worksheet>(new Worksheet(m_formats, ws, name)));
    }
}

Workbook::~Workbook()
{
    if (!m_written) {
        // libxlsxwriter frees a workbook only by closing it.
        workbook_close(m_book);
        QFile::remove(m_path);
    }
}

bool Workbook::write(QString *path, QString *error)
{
    if (!m_written) {
        m_written = true;
        try {
            for (auto &s : m_sheets)
                s->finish();
        } catch (const Error &e) {
            m_writeError = QString::fromUtf8(e.what());
        }
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        m_formats.setWorkbook(nullptr);
        if (e != LXW_NO_ERROR && m_writeError.isEmpty())
            m_writeError = QString::fromUtf8(lxw_strerror(e));
        if (!m_writeError.isEmpty())
            QFile::remove(m_path);
    }
    if (path)
        *path = m_path;
    if (error)
        *error = m_writeError;
    return m_writeError.isEmpty();
}

bool Workbook::saveAs(const QString &path, QString *error)
{
    QString own;
    if (!write(&own, error))
        return false;
    const QString target = QFileInfo(path).absoluteFilePath();
    if (target == QFileInfo(own).absoluteFilePath())
        return true;
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        if (error)
            *error = QStringLiteral("No se puede reemplazar %1").arg(target);
        return false;
    }
    QFile file(own);
    if (!file.rename(target)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    m_path = target;
    return true;
}

} // namespace sheet
