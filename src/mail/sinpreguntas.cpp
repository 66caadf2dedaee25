#include "mail/sinpreguntas.h"

#include "errors/errorhandler.h"
#include "platform/text/textfile.h"

#include <QDateTime>

SinPreguntas::SinPreguntas(const QString &rutaLog, const QString &rutina)
    : m_anteriores(ui::dialogs())
    , m_rutaLog(rutaLog)
    , m_rutina(rutina)
{
    ui::installDialogs(this);
}

SinPreguntas::~SinPreguntas()
{
    ui::installDialogs(&m_anteriores);
}

void SinPreguntas::anota(const QString &texto, int respuesta)
{
    ++m_preguntas;
    text::appendLine(m_rutaLog, errorlog::logLine(QDateTime::currentDateTime(), m_rutina,
                                                  texto, respuesta));
}

int SinPreguntas::messageBox(const QString &text, int style, const QString &title)
{
    int respuesta = ui::AnswerCancel;
    switch (style & 0x0F) {
    case ui::AbortRetryIgnore:
        respuesta = ui::AnswerIgnore;
        break;
    case ui::OkOnly:
        respuesta = ui::AnswerOk;
        break;
    case ui::YesNo:
        respuesta = ui::AnswerNo;
        break;
    default:
        break;
    }
    anota(title.isEmpty() ? text : title + QStringLiteral(": ") + text, respuesta);
    return respuesta;
}

QString SinPreguntas::inputBox(const QString &prompt, const QString &title, const QString &,
                               bool *accepted)
{
    anota(title + QStringLiteral(": ") + prompt, ui::AnswerCancel);
    if (accepted)
        *accepted = false;
    return QString();
}

QString SinPreguntas::openFileName(const QString &title, const QString &, const QString &)
{
    anota(title, ui::AnswerCancel);
    return QString();
}

QString SinPreguntas::saveFileName(const QString &title, const QString &, const QString &)
{
    anota(title, ui::AnswerCancel);
    return QString();
}

void SinPreguntas::terminate(int exitCode)
{
    m_anteriores.terminate(exitCode);
    Q_UNREACHABLE();
}
