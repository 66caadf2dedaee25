-- Error rows and the voucher action audit (a view on the server; a table here, since the
-- program writes it).
CREATE TABLE AUX_ERR (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso     VARCHAR(255) COLLATE CI_AS,
    fecha       DATETIME,
    Error       INT,
    Descripcion VARCHAR(250) COLLATE CI_AS,
    sql         TEXT         COLLATE CI_AS,
    PC          VARCHAR(50)  COLLATE CI_AS,
    Usuario     VARCHAR(50)  COLLATE CI_AS
);

CREATE TABLE V_MV_CPTEACCIONES (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE CI_AS,
    IdComprobante VARCHAR(50)  COLLATE CI_AS,
    IdComplemento INT          DEFAULT 0,
    Tipo_accion   VARCHAR(2)   COLLATE CI_AS,
    FECHAHORA     DATETIME,
    Usuario       VARCHAR(50)  COLLATE CI_AS,
    PC            VARCHAR(50)  COLLATE CI_AS,
    SYSTEMUSER    VARCHAR(255) COLLATE CI_AS,
    Proceso       VARCHAR(255) COLLATE CI_AS,
    ProcesoLote   VARCHAR(25)  COLLATE CI_AS,
    Cuenta        VARCHAR(15)  COLLATE CI_AS
);
