#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class VornCmdDlg;

// "SS_CONFIDENCIALIDAD": when off, texts on MV_ASIENTOS read the real tables.
extern bool gConfidencialidad;
class VornUtil;

// The database object: one connection and every SQL operation the program runs on it. Its
// operations hand no error back: each handles its own failure, and callers look at the
// recordset's state or at the connection's error list.
class DB_Dll
{
public:
    // `principal`: the session's main database, which some checks and messages name; none when
    // this is the main one.
    explicit DB_Dll(DB_Dll *principal = nullptr);
    ~DB_Dll();
    DB_Dll(const DB_Dll &) = delete;
    DB_Dll &operator=(const DB_Dll &) = delete;

    // ---- Public members, in the family's order -------------------------------------------
    VornCmdDlg &CmdDlg();              // created on first use
    bool gOpenFlag = false;
    QVariant gIgnoraPassWord;
    ado::Connection gCnn;
    ado::Recordset glrcs;
    QVariant gCursorLocation;
    bool gEsAdmin = false;
    bool ParametrosSQL = false;
    qint16 gKqTimeOut = 0;

    // ---- Connection settings ------------------------------------------------------------------
    const QString &gProveedor() const { return m_proveedor; }
    void setProveedor(const QString &value) { m_proveedor = value; }
    const QString &gDsn() const { return m_dsn; }
    void setDsn(const QString &value) { m_dsn = value; }
    const QString &gServidor() const { return m_servidor; }   // a "#" anywhere marks Oracle
    void setServidor(const QString &value) { m_servidor = value; }
    const QString &gDBName() const { return m_dbName; }
    void setDBName(const QString &value) { m_dbName = value; }
    const QString &gUsuario() const { return m_usuario; }
    void setUsuario(const QString &value) { m_usuario = value; }
    const QString &gUserPassWord() const { return m_userPassWord; }
    void setUserPassWord(const QString &value) { m_userPassWord = value; }
    const QString &gExtended() const { return m_extended; }
    void setExtended(const QString &value) { m_extended = value; }
    const QString &gLogErr() const { return m_logErr; }
    void setLogErr(const QString &value) { m_logErr = value; }
    // The connection this object opens, password masked: for display and logs.
    QString gConnString() const { return m_conexion.safeText(); }
    // The same connection with its password, for another connection to open with.
    QString textoConexion() const { return m_conexion.fullText(); }
    // A ready connection text, used as it stands from now on; empty forgets the connection.
    void setConnString(const QString &text);
    // Every setting back to empty (the connection itself is left as it is).
    void olvidaConexion();

    // ---- Connection -------------------------------------------------------------------------
    void OpenServerADODB(bool PideParametrosSQL, qint32 lCursor, const QString &ConnString,
                         bool ValidaAdmin, bool MuestraError);
    void OpenLocalADODB(const QString &ConnString, const QString &CadenaID,
                        const QString &CadenaPWD);
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }
    // The connection texts the family opens its servers with; `extra` ("name=value;" pairs)
    // follows the database.
    static ado::ConnectionInfo sqlServerConnection(const QString &provider,
                                                   const QString &server,
                                                   const QString &database, const QString &user,
                                                   const QString &password,
                                                   const QString &extra = QString());
    static QString oracleConnectionText(const QString &database, const QString &user,
                                        const QString &password);
    bool AsegurarConexion();
    bool ReintentaConectar();
    // Said when the embedded engine's file opened may be read but not written: why, naming
    // the path; empty when it may be written (and for the other engines).
    QString avisoSoloLectura() const;
    // The last failure of OpenServerADODB's call (number 0: none), kept after the retry
    // question clears the connection's error list.
    const ado::Error &falloApertura() const { return m_falloApertura; }

    // The connection dialog's answers, as OpenServerADODB reads them back.
    struct Acceso
    {
        bool Aceptar = false;
        QString TxtDbName;
        QString TxtServidor;
        QString TxtUserId;
        QString TxtUserPassword;
        int CboPlataformaDB = 0;       // 0 SQL Server, greater than 0 Oracle
    };
    // What the dialog offers: this object's database and server, the user signing in and
    // their password, SQL Server.
    Acceso accesoOfrecido() const;
    // Who is signing in on this connection: the dialog offers them and an accepted dialog
    // replaces them; the administrator check reads their row. Until set, the signed-in user.
    void setAccesoUsuario(const QString &usuario, const QString &clave);
    QString usuarioAcceso() const;
    QString claveAcceso() const;
    using AccesoHook = std::function<Acceso(const Acceso &inicial)>;

    // ---- Statements and recordsets ----------------------------------------------------------
    // The caller's text is rewritten (synonyms, "@Admin_" removed).
    void AbrirRecordset(QString &SentenciaSQL, ado::Recordset &LRCS,
                        const std::optional<ado::Connection> &Conexionactiva = std::nullopt,
                        int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, int Options = -1,
                        bool ConvOracle = true);
    void AbrirRecordset(QString &&SentenciaSQL, ado::Recordset &LRCS,
                        const std::optional<ado::Connection> &Conexionactiva = std::nullopt,
                        int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, int Options = -1,
                        bool ConvOracle = true);
    void CierraRecordset(ado::Recordset &LrcsTemp);
    // LRCS, when given, receives the execution's result.
    void EjecutaConsultaSQL(QString &SentenciaSQL, qint32 &RecordsAffected,
                            ado::Recordset *LRCS = nullptr);
    void EjecutaConsultaSQL(QString &SentenciaSQL);
    void EjecutaConsultaSQL(QString &&SentenciaSQL);
    void EjecutaConsultaRSQL(QString &SentenciaSQL, qint32 &RecordsAffected,
                             ado::Recordset *LRCS = nullptr);

    // ---- Failures handled here -------------------------------------------------------------------
    // AbrirRecordset, CierraRecordset, EjecutaConsultaSQL, DatosTabla and the ExisteEnTabla pair
    // hand no error back. Each call of theirs that meets a failure it does not recover from
    // (passed over, given up or left) adds one to this count, and its first failure becomes the
    // last failure: a caller that must know whether a section was read whole compares the count
    // before and after it.
    int fallas() const { return m_fallas; }
    const ado::Error &ultimaFalla() const { return m_ultimaFalla; }
    // Unattended (a run nobody watches): no question waits for an answer. A failure is written
    // to the error log and passed over as if Ignore had been answered; a connection that does
    // not come back at once is given up instead of asked about.
    bool desatendido() const { return m_desatendido; }
    void setDesatendido(bool value) { m_desatendido = value; }
    // Unattended while it lives (when `activo`), then as before.
    class Desatendido
    {
    public:
        explicit Desatendido(DB_Dll &db, bool activo = true)
            : m_db(db)
            , m_antes(db.desatendido())
        {
            if (activo)
                db.setDesatendido(true);
        }
        ~Desatendido() { m_db.setDesatendido(m_antes); }
        Desatendido(const Desatendido &) = delete;
        Desatendido &operator=(const Desatendido &) = delete;

    private:
        DB_Dll &m_db;
        bool m_antes;
    };

    // ---- Row look-ups and column extremes -----------------------------------------------------
    bool ExisteEnTabla(const QString &Tabla, const QString &ValorBuscado,
                       const QString &Campo = QString(), ado::Recordset *LRCS = nullptr,
                       int Tipodato = ado::adBSTR, const QString &Condicion = QString(),
                       bool SoloLectura = true);
    bool ExisteEnTablaST(const QString &Tabla, const QString &ValorBuscado,
                         const QString &Campo = QString(), ado::Recordset *LRCS = nullptr,
                         int Tipodato = ado::adBSTR, const QString &Condicion = QString(),
                         bool SoloLectura = true);
    // Tipodato: a type number or the text "'" (which becomes 8 in the caller's variable).
    // The result is text, or Empty (an invalid QVariant) when the connection is not open.
    QVariant DatosTabla(const QString &Tabla, const QString &ValorBuscado,
                        const QString &CampoDevuelto, const QString &Campo, QVariant &Tipodato,
                        const QString &Condicion = QString(), bool UsaTrim = true,
                        bool IgnoraError = false);
    QVariant DatosTabla(const QString &Tabla, const QString &ValorBuscado,
                        const QString &CampoDevuelto, const QString &Campo,
                        int Tipodato = ado::adBSTR, const QString &Condicion = QString(),
                        bool UsaTrim = true, bool IgnoraError = false);
    // A number, or for Tipo 7 the value as read; Condicion may be extended in place.
    QVariant BuscaMaximo(const QString &QueTabla, const QString &QueCampo, int Tipo = 0,
                         QString *Condicion = nullptr);
    double BuscaMinimo(const QString &QueTabla, const QString &QueCampo, int Tipo = 0,
                       const QString &Condicion = QString());
    double BuscaUltimoCodigo(const QString &QueTabla, const QString &QueCampo, int Tipo,
                             const QString &Condicion);
    void QConsulta(const QVariant &TB, const QVariant &Rsp, const QVariant &Cl1,
                   const QVariant &Cl2, const QVariant &CmpDisplay, const QVariant &SQLWHERE) {}
    void QGridConsulta(const QVariant &Sentencia, const QVariant &CampoDevuelto1,
                       const QVariant &gCnnString, const QVariant &CampoDevuelto2,
                       const QVariant &CampoDevuelto3) {}

    // ---- SQL literals, field types, object names ----------------------------------------------
    // Tipo "@" number (point decimal, never NULL), "'" text (apostrophes doubled), any other
    // verbatim; Null gives NULL except for "@".
    static QString SQLValue(const QVariant &Valor, const QString &Tipo = QString());
    // SQLValue(text, "'"): the text between apostrophes, its own apostrophes doubled.
    static QString textLiteral(const QString &text);
    static QString SQLValue2(const QVariant &Valor, const QString &Tipo = QString());
    static bool adodate(int Qtype);
    static QString ADOComilla(int Qtype);
    static bool ADOText(int Qtype);
    static bool ADONumeric(int Qtype);
    static bool ADOCurrency(int Qtype);
    static bool ADOBoolean(int Qtype);
    static QString stSTF(QString &rsName, qint16 rnPart);
    static QString AddBrackets(const QString &rObjName);
    static QString StripConnect(const QString &rsTblName);
    static QString StripBrackets(const QString &rsObjName);
    static QString StripOwner(QString &rsTblName);
    static QString StripFileName(const QString &rsFileName);

    // ---- Oracle dialect -------------------------------------------------------------------------
    QString ORACLE_Dicc(const QString &text) const;

    // ---- Security synonyms ------------------------------------------------------------------------
    QString SS_TSinonimos(const QString &sql) const;
    // The family's programs exempt from the warehouse and article-family synonyms (file names
    // without extension); this program is on neither list.
    static void setProgramasExentos(const QStringList &deposito, const QStringList &familias);

    // ---- Schema checks ----------------------------------------------------------------------------
    bool ExisteTablaDB(const QString &Tabla);
    bool ExisteCampoDB(const QString &Tabla, const QString &Campo);
    void AddField(const QString &Tabla, const QString &Campo, const QString &Tipo,
                  bool PermiteNulos, const QVariant &ValorDefault = QVariant());
    bool VerCampoDB(const QString &Tabla, const QString &Campo, bool Agregar,
                    const QString &Tipo, bool PermiteNulos,
                    const QVariant &ValorDefault = QVariant());

    // ---- Error dialog and log -----------------------------------------------------------------------
    QVariant ArchivoErrores() const;
    void setArchivoErrores(const QVariant &value);
    int TratamientoErrores(const ado::Error &CodErr, int Botones = 18,
                           const std::optional<QString> &Rutina = std::nullopt);


private:
    DB_Dll &principal() const;
    VornUtil &util() const;
    static void esperar(int ms);

    QString LimpiaSentenciaOracle(QString &text) const;
    void EjecutaScriptOracle(QString &SentenciaSQL, qint32 &RecordsAffected);
    bool DialogoReconexion(qint16 Intentos, const QString &Mensaje);
    static bool conexionPerdida(const ado::Error &error, const ado::Connection &conexion);
    qint32 EvaluaErrorConexion(const ado::Error &error, const ado::Connection &conexion,
                               qint16 &Contador, const QString &Rutina);

    ado::ConnectionInfo armarConexion() const;
    // Throws the failure of an embedded-engine file that is empty or cannot be read.
    void rechazaArchivoInservible();
    bool pedirParametros();
    QString consejoConexion() const;
    bool esOracle() const;
    void reescribirAdmin(QString &sql) const;
    void ejecutar(QString &sql, qint32 &RecordsAffected, ado::Recordset *LRCS);
    bool anotaTruncamiento(const QString &sql, const QString &rutina);
    QString rutaLog() const;
    void anotarError(const ado::Error &error, const QString &rutina, int respuesta = 0) const;
    bool preguntaConexionPerdida() const;
    void cuentaFalla(const ado::Error &error);
    // The answer of `pregunta`; unattended, the failure logged and Ignore without asking.
    int atiende(const ado::Error &error, const QString &rutina,
                const std::function<int()> &pregunta) const;
    // `handler`, with every failure it does not retry counted.
    std::function<int(const ado::Error &)>
    contando(std::function<int(const ado::Error &)> handler);
    int fallaBusqueda(const ado::Error &error, int &Reintentos, bool preguntaPrimero,
                      const QString &rutina);
    bool buscaFila(const std::function<QString()> &texto, bool reescribir, ado::Recordset *LRCS,
                   bool SoloLectura, const QString &rutina);
    bool buscaEnEsquema(int esquema, const QVariantList &criterios, const QString &columna,
                        const QString &nombre);

    QString m_proveedor;
    QString m_dsn;
    QString m_servidor;
    QString m_dbName;
    QString m_usuario;
    QString m_userPassWord;
    QString m_extended;
    QString m_logErr;
    ado::ConnectionInfo m_conexion;
    DB_Dll *m_principal = nullptr;
    std::unique_ptr<VornCmdDlg> m_cmdDlg;
    ado::Error m_falloApertura;
    std::optional<std::pair<QString, QString>> m_acceso;   // user, password
    mutable std::unique_ptr<VornUtil> m_util;
    qint16 m_reintentosAbrir = 0;
    qint16 m_reintentosAsegurar = 0;
    bool m_preguntando = false;
    int m_fallas = 0;
    ado::Error m_ultimaFalla;
    bool m_desatendido = false;
};
