#include "contacts/impedimento.h"

#include "database/db_dll.h"
#include "platform/ui/dialogs.h"

namespace impedimento {

Causa causa(DB_Dll &db, const ado::Error &error, qint64 numero)
{
    if (error.nativeError == ado::native::ReadOnlyDatabase)
        return Causa::SoloLectura;
    if (error.nativeError == ado::native::LockTimeout || error.nativeError == ado::native::Timeout
        || error.number == ado::errc::Timeout)
        return Causa::Ocupada;
    if (error.number != ado::errc::ConcurrencyViolation)
        return Causa::Ninguna;
    if (numero >= 0
        && !db.ExisteEnTabla(QStringLiteral("MA_VINCULARI"), QString::number(numero),
                             QStringLiteral("idcontacto"), nullptr, ado::adBSTR))
        return Causa::Borrado;
    return Causa::Modificado;
}

bool avisa(DB_Dll &db, Causa causa, qint64 numero, bool conservaLoEscrito)
{
    const QString titulo = QStringLiteral("Aviso al operador...");
    const QString escrito =
        conservaLoEscrito ? QStringLiteral(" Lo escrito queda en el formulario.") : QString();
    switch (causa) {
    case Causa::Ninguna:
        return false;
    case Causa::Modificado:
        // Writing again would meet the same stored change: the person reloads the contact.
        ui::msgBox(QStringLiteral("Otro usuario modificó este contacto; vuelva a cargarlo.")
                       + escrito,
                   ui::Exclamation, titulo);
        return false;
    case Causa::Borrado:
        ui::msgBox(QStringLiteral("El contacto ") + QString::number(numero)
                       + QStringLiteral(" fue borrado por otro usuario.") + escrito,
                   ui::Exclamation, titulo);
        return false;
    case Causa::Ocupada:
        return ui::msgBox(QStringLiteral("Otro usuario está grabando en la base de datos y no "
                                         "terminó en el tiempo de espera (%1 s).")
                                  .arg(db.gCnn.commandTimeout())
                              + escrito + QStringLiteral(" ¿Desea reintentar?"),
                          ui::RetryCancel | ui::Exclamation, titulo)
            == ui::AnswerRetry;
    case Causa::SoloLectura:
        ui::msgBox(QStringLiteral("La base de datos se puede leer pero no modificar: no se grabó "
                                  "nada.")
                       + escrito,
                   ui::Exclamation, titulo);
        return false;
    }
    return false;
}

} // namespace impedimento
