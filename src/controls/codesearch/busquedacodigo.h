// Code-search box (controls/codesearch): `BusquedaCodigo` is one QWidget with its parts named as
// on the family's form (`TxtBusqueda`, `LstBusqueda`, `IMGOK`, `imgMas`, `ImgX`, the `Calendar`
// frame with `CmbMes`, `CmbAño`, `OptDia`); the procedures of the catalogue, the search and
// keys, the calendar and the direct insert live in files of their own beside it
// (`busquedacodigo*.cpp`). The table catalogue is one table-driven pure function (`catalogo.h`);
// the date mask, the month arithmetic and the direct insert's numbering and statements are pure
// functions too. The box opens its own `ado::Connection` from the connection text the host gives
// it, reads its two switches through `sp1_getCfg` (a row of `kq_procedures`) right after
// opening, before the first switch is tested, and passes every read through
// `gDB_Dll().SS_TSinonimos` (numbering reads the real table with "@Admin_"). List rows keep
// their code and description as item data. A direct insert runs in one transaction (duplicate
// test, numbering, the row, the eight input rows of a motive) and the choice reaches the host
// only after the commit. `ActivaBusquedaCodigo` (`rt_busquedacodigo.h`) places the box in twips
// through the text box's parents; the key code is the Windows virtual-key code
// (`codigoTeclaWindows`). Hosts hide the box on its `focusLost` signal (focus moving to another
// widget of the same window).

#pragma once

#include "platform/ado/connection.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class VornUtil;

namespace ado {
struct Error;
class Recordset;
}

// The code-search box: a host lays it over one of its text boxes while the user types; it
// searches the table named by the text box's Tag by description and code, shows a month
// calendar for dates (Tag FECHA), can add a new row to simple code tables, and hands the chosen
// code back through CodigoSeleccionado. It reads the database through a connection of its own,
// opened from the connection text the host gives it. Lengths are twips (15 to the pixel).
//
// What a host does: keep one hidden box on its form (a direct child of the window); on key-down
// in a text box set CodigoAnt to its text; on key-up set gConnString (the main database's
// textoConexion(), password included) and Buscar and call
// ActivaBusquedaCodigo (rt_busquedacodigo.h); on CodigoSeleccionado put Codigo, trimmed, into
// the text box and hide the box; hide it when it loses the focus (focusLost).
class BusquedaCodigo : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QString gConnString READ gConnString WRITE setGConnString)
    Q_PROPERTY(QString ConnString READ ConnString WRITE setConnString)
    Q_PROPERTY(QString Tabla READ Tabla WRITE setTabla)
    Q_PROPERTY(qint32 SelStartInicial READ SelStartInicial WRITE setSelStartInicial)
    Q_PROPERTY(QString Buscar MEMBER Buscar)
    Q_PROPERTY(QString TextoIngresado MEMBER TextoIngresado)
    Q_PROPERTY(QString Codigo MEMBER Codigo)
    Q_PROPERTY(QString CodigoAnt MEMBER CodigoAnt)
    Q_PROPERTY(QString idLista MEMBER idLista)
    Q_PROPERTY(QString Cuenta MEMBER Cuenta)
    Q_PROPERTY(QString Usuario MEMBER Usuario)
    Q_PROPERTY(bool DeshabilitarBCArticulos MEMBER DeshabilitarBCArticulos)
    Q_PROPERTY(bool DeshabilitarBCTodos MEMBER DeshabilitarBCTodos)

public:
    explicit BusquedaCodigo(QWidget *parent = nullptr);
    ~BusquedaCodigo() override;

    // ---- Properties ------------------------------------------------------------------------
    // gConnString and ConnString are two names of one text.
    QString gConnString() const { return m_connString; }
    void setGConnString(const QString &value) { m_connString = value; }
    QString ConnString() const { return m_connString; }
    void setConnString(const QString &value) { m_connString = value; }
    QString Tabla() const { return m_tabla; }
    void setTabla(const QString &value) { m_tabla = value; }
    qint32 SelStartInicial() const { return m_selStartInicial; }
    void setSelStartInicial(qint32 value) { m_selStartInicial = value; }

    // ---- Public variables, in the family's order -------------------------------------------
    QString Buscar;
    QString TextoIngresado;
    QString Codigo;
    QString CodigoAnt;
    QString idLista;
    QString Cuenta;
    QString Usuario;
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;

    // ---- Operations a host calls --------------------------------------------------------------
    // Whether the table named by a text box's Tag can be searched; prepares the box for it and
    // opens the connection when needed. The name may be rewritten ("TC" → "TA_COMPROBANTES").
    bool BusquedaDisponible(QString &nombre);
    // Searches for Buscar and fills the list, or shows the calendar.
    Q_INVOKABLE void Busqueda();

    // Twips, as the family's hosts place controls.
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    int Width() const;
    void setWidth(int twipsWidth);
    int Height() const;
    void setHeight(int twipsHeight);

    // ---- Operations of the box, public for its host routine and its tests -------------------
    void AbrirConexion();
    QString sp_Cfg(const QString &Campo, const QString &ValorAux);
    int TratamientoErrores(const ado::Error &error, std::optional<int> botones = std::nullopt,
                           const std::optional<QString> &rutina = std::nullopt);
    bool AltaDisponible();
    void ObtieneCodigo(bool DesdeTxt);
    void imgMas_Click();
    void IMGOK_Click();
    void CargarCalendario();
    void ArmarAlmanaque(const QVariant &mes, const QVariant &anio);
    void Seleccionar(int index);
    int IndCaption(const QString &caption) const;
    bool conexionAbierta() const { return m_conexionAbierta; }
    // The catalogue's choice for the current table.
    QString campoCodigo() const { return m_campoCodigo; }
    QString campoDescripcion() const { return m_campoDescripcion; }
    QString filtroTabla() const { return m_filtroTabla; }
    int largoCodigo() const { return m_largoCodigo; }
    // Calendar mode: the calendar frame is shown.
    bool modoCalendario() const;

    // ---- Parts (named as on the family's form) ----------------------------------------------
    QLineEdit *TxtBusqueda = nullptr;
    QListWidget *LstBusqueda = nullptr;
    QToolButton *IMGOK = nullptr;
    QToolButton *imgMas = nullptr;
    QToolButton *ImgX = nullptr;
    QFrame *Calendar = nullptr;
    QComboBox *CmbMes = nullptr;
    QComboBox *CmbAnio = nullptr;          // objectName "CmbAño"
    QList<QLabel *> LblDesc;
    QList<QPushButton *> OptDia;

Q_SIGNALS:
    void CodigoSeleccionado();
    // The focus left the box and its parts (hosts hide it then).
    void focusLost();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class BusquedaCodigoTest;

    void crearPartes();
    bool esFecha() const;
    void setAnchoAlto(int ancho, int alto);
    void TxtBusqueda_GotFocus();
    void crearCalendario();
    void aplicarAspecto();
    void distribuir();
    VornUtil &utilBusqueda();
    // Every read statement passes through the security synonyms of the program's database
    // object, as the program's other reads do.
    QString sinonimos(const QString &sql) const;

    // `sql` may hold '?' marks that take `valores` in order, as literals, after the synonyms
    // rewrite: the rewrite sees the statement alone, never what the person typed.
    ado::Recordset leer(const QString &sql, const QVariantList &valores = {});
    void condicionVendedor();
    struct Consulta
    {
        QString sql;
        QVariantList valores;
    };
    Consulta sentenciaBusqueda(const QString &x) const;
    // The description column names one column or several joined by commas.
    QStringList columnasDescripcion() const;
    void TxtBusqueda_Change();
    void TxtBusqueda_Enter();
    bool TxtBusqueda_KeyPress(QKeyEvent *event);
    void LstBusqueda_Click();
    void LstBusqueda_KeyUp();
    void CargarMesAnio();
    void OptDia_Click(int index);
    void OptDia_DblClick(int index);
    void CmbMesAnio_Click();
    QString fechaDelDia(int index) const;
    void crearFilasDeMotivo(const QString &codigo);
    void checkFocus();

    ado::Connection CnnBusqueda;
    bool m_conexionAbierta = false;
    bool OmitirBusqueda = false;
    bool CalendarioListo = false;
    QString m_connString;
    QString m_tabla;
    qint32 m_selStartInicial = 0;
    QString m_campoCodigo;
    QString m_campoDescripcion;
    QString m_filtroTabla;
    int m_largoCodigo = 4;
    int m_ancho = 0;               // twips
    int m_alto = 0;
    bool m_distribuyendo = false;
    VornUtil *m_util = nullptr;
};
