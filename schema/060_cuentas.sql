-- Chart of accounts (customers "CL", suppliers "PR") and the journal tables the security
-- synonyms cover. Work that needs more of their columns adds them in a file of its own.
CREATE TABLE MA_CUENTAS (
    CODIGO       VARCHAR(15)  COLLATE CI_AS PRIMARY KEY,
    Descripcion  VARCHAR(100) COLLATE CI_AS,
    TIPOVISTA    VARCHAR(2)   COLLATE CI_AS,
    MEDIODEPAGO  VARCHAR(2)   COLLATE CI_AS,
    TITULO       BIT          NOT NULL DEFAULT 0,
    CAJAYBANCO   BIT          NOT NULL DEFAULT 0,
    Dada_De_Baja BIT          NOT NULL DEFAULT 0
);

CREATE TABLE MV_ASIENTOS (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    NroAsiento INT,
    Fecha     DATETIME,
    Cuenta    VARCHAR(15)  COLLATE CI_AS,
    Detalle   VARCHAR(100) COLLATE CI_AS,
    Debe      MONEY        DEFAULT 0,
    Haber     MONEY        DEFAULT 0
);

CREATE TABLE AC_CUENTASDIARIO (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Cuenta VARCHAR(15) COLLATE CI_AS
);

CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Cuenta VARCHAR(15) COLLATE CI_AS,
    CCosto VARCHAR(10) COLLATE CI_AS
);
