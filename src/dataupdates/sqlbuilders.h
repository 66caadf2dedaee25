#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// SQL text builders: a pending list of columns with their finished literals, turned into an
// UPDATE or INSERT appended to a statement list (run as one transaction by
// GActualizarDatoScript). Values reach the text only as SQLValue literals.
//
// A list that is empty stands for one that was never dimensioned: growing it or building from
// it fails with run-time error 9, as the family's code does.

struct CampoValor
{
    QString Campo;   // written unchanged
    QString Valor;   // a finished literal ('text', 12.5, Null)
};

// The pending column list shared by every builder.
extern QList<CampoValor> gCamposSQL;
// The access log's statement list.
extern QStringList gScriptSQL;

// Adds one column. Every apostrophe is removed from `valor` (the caller's variable too); "NULL"
// in any letter case becomes the literal Null, anything else SQLValue(valor, tipo).
void AgregaCampoSQL(const QString &campo, QString &valor, const QString &tipo, bool reinicia);
void AgregaCampoSQL(const QString &campo, const QString &valor, const QString &tipo,
                    bool reinicia);

// Appends "UPDATE tabla SET a = x,b = y  WHERE …" (actualiza) or "INSERT INTO tabla (a,b)
// VALUES (x,y)" and one empty element to `sentencias`. An UPDATE's condition without "WHERE"
// gets " WHERE " in front (in the caller's variable). Without `mantiene` the column list is
// reset to one empty element.
void ArmaSentenciaSQL(QList<CampoValor> &campos, QStringList &sentencias, const QString &tabla,
                      bool actualiza, QString &condicion, bool mantiene);
void ArmaSentenciaSQL(QList<CampoValor> &campos, QStringList &sentencias, const QString &tabla,
                      bool actualiza, const QString &condicion = QString(),
                      bool mantiene = false);

// Appends "(a,b) VALUES (x,y)" to an INSERT head; `borra` leaves the list undimensioned.
void AgregaValoresSQL(QString &sentencia, QList<CampoValor> &campos, bool borra);

// On an Oracle main connection: "LEN" becomes "LENGTH" and "select top n * from t" becomes
// "select * from t WHERE ROWNUM <= n"; any other text, and every text on other engines, comes
// back unchanged.
QString AdaptaSQL(const QString &sql);
