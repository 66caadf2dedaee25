// Lookups (lookup/): `Lib_ClsCons3` (the shared `gClsCons()`) builds the statement and shows
// `Lib_FrmCons3` (the list: a `QTreeWidget` with check boxes, one editable combo box per column in
// a panel that `HScroll1` moves) or `Lib_FrmCons3Tree`; both take the same request and hand back
// the same result (`lookup/pedidoconsulta.h`). Results are plain lists: `Valores` is
// always a list, empty after a cancel, which also sets `Cancelado`. Every condition a lookup adds
// to a statement goes through `lookup::agregaCondicion` (`sentenciasql.h`): in parentheses, ANDed
// with the statement's own WHERE (itself parenthesised), before GROUP BY, HAVING and ORDER BY;
// typed texts enter as `DB_Dll::textLiteral`. The windows are shown through `lookup::muestraModal`;
// tests install a runner that acts on the window instead of `exec()`. `ArmaConsultaTop`,
// `SubConsultaLike`, `ConsultaTabla`, `ExisteArticulo` and `ExisteCuenta` are free functions, one
// file each; the family's program lists they consult are `lookup::programasFamilia()`. "N&uevo"
// starts programs through `lookup::setLanzador`, which the program's wiring points at the sign-on's
// `MenuExes`.

#pragma once

#include "lookup/pedidoconsulta.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The lookup service: turns a table, view or statement into a pick-from-a-list dialog and keeps
// the chosen row's values. One shared instance, gClsCons(). The result of the last lookup stays
// in the members it inherits; after a cancel Valores is empty and Cancelado is set.
class Lib_ClsCons3 : public lookup::RespuestaConsulta
{
public:
    // Reads the stock colours and switches from the settings.
    Lib_ClsCons3();

    QVariant StkNivel1;
    QVariant StkNivel2;
    QVariant StkNivel3;
    QVariant StkNivel4;
    QString MuestraStock;
    // The object's own list of further columns to bring back; callers add names and pass it.
    QStringList CmpsDevueltos;
    // The next lookup offers check boxes; false again after every dialog.
    bool Checks = false;
    // Connection text handed to the list dialog.
    QString gConnString;
    // Full path of CONSULTAS.XQJ.
    QString gRutaMascaraConsultas;
    // Lookups take their columns and filters from CONSULTAS.XQJ.
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    // The column whose value of the chosen row becomes ValorDevuelto; cleared by every lookup.
    QString CampoDevuelto;

    // Shows the rows of `sql` (a table, a view or a whole SELECT) and keeps the choice.
    // `cmpsDevueltos` (may be null) is emptied; `Where`, `CampoBusqueda` come back rewritten.
    void ConsultaSearch(const QString &sql, QStringList *cmpsDevueltos, QString &Clave,
                        QString &CampoBusqueda, QString &Where, QString &SentenciaOpcional,
                        qint16 &TreeView, QString &ValoresDefault);
    // The same with every other argument empty.
    void ConsultaSearch(const QString &sql, QStringList *cmpsDevueltos = nullptr,
                        const QString &where = QString());
    void GrabaConsultaDefault() {}
    // A lookup that ended without its dialog: nothing was chosen, whatever the last one left.
    void nadaElegido();

    // The options with a leading "1" start ticked; the ticked ones are left in Valores.
    QString CheckOpciones(const QString &Titulo, const QStringList &cmpsDevueltos,
                          const QVariantList &Opc);
    // The chosen option, "" when none.
    QString MenuOpciones(const QString &Titulo, const QVariantList &Opc);
    // The chosen line of a text file, "" when none or when the file does not exist.
    QString ConsultaDesdeArchivo(const QString &Titulo, const QString &QueArchivo,
                                 const QString &Separador = QString());

    // Appends the default definitions to the file at gRutaMascaraConsultas. Throws
    // ado::Exception when the file cannot be written; the caller reports it.
    void CreaMascarasDefault();

private:
    QString sentenciaDeDefinicion(const QString &sql, QString &CampoBusqueda,
                                  const QString &Where, bool *sinColumnas);
    QString sentenciaPorDefecto(const QString &sql, QString &CampoBusqueda,
                                const QString &Where, const QString &SentenciaOpcional);
    void muestraLista(const QString &sentencia, QStringList *cmpsDevueltos, const QString &Clave,
                      const QString &CampoBusqueda, const QString &ValoresDefault);
    void muestraArbol(const QString &sentencia);

    bool UsaConsultaLike = false;
};
