#pragma once

#include <QString>
#include <QtGlobal>

// Yes/no texts, the family's date and time formats, amounts and hours as text.

// With `defecto` true every text but "FALSE", "FALSO", "0", "NO" and "N" is true; with false
// only "TRUE", "VERDADERO", "-1", "1", "SI" and "S" are. Compared in capitals, untrimmed. An
// empty text is always false (and becomes "0" in the caller's variable).
bool TextoABool(QString &texto, bool defecto = false);
bool TextoABool(const QString &texto, bool defecto = false);

// Date and time patterns of QDateTime::toString: "dd/MM/yy HH:mm", "dd/MM/yy", "HH:mm".
QString FmtFechaHora();
QString FmtFecha();
QString FmtHora();

// An amount text (regional form) formatted with `decimales`: -3 the text unchanged; -1 the
// configured decimals (gCantidadDecimales); 0 the currency's decimals; -2 none; n that many.
// Halves round to even; `miles` adds the grouping. A width above 0 (at most 25, which the
// caller's variable also gets) right-aligns the result.
QString FmtMoneda(const QString &importe, int decimales, bool miles, qint16 &ancho);
QString FmtMoneda(const QString &importe, int decimales, bool miles = false, int ancho = 0);

// Minutes as hours: "02:15" with the configured hour separator ("SeparadorHora"; ":" when it
// is blank or `dosPuntos` is set), filling `horas` and `resto`; with the separator "." the
// decimal hours "2.25" (outputs untouched).
QString MinutosAHoras(double minutos, qint32 &horas, qint32 &resto, bool dosPuntos = false);
