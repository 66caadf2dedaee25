-- Users, their menu tasks and the access log.
CREATE TABLE TA_USUARIOS (
    Nombre        VARCHAR(50)  COLLATE CI_AS NOT NULL,
    Sistema       VARCHAR(20)  COLLATE CI_AS NOT NULL,
    Password      VARCHAR(100) COLLATE CI_AS,
    Administrador BIT          NOT NULL DEFAULT 0,
    UNegocio      VARCHAR(4)   COLLATE CI_AS,
    email_usuario VARCHAR(100) COLLATE CI_AS,
    PRIMARY KEY (Nombre, Sistema)
);

CREATE TABLE TA_MENU (
    Clave   VARCHAR(50)  COLLATE CI_AS PRIMARY KEY,
    Proceso VARCHAR(255) COLLATE CI_AS,
    Nombre  VARCHAR(100) COLLATE CI_AS
);

CREATE TABLE TA_TAREAS (
    USUARIO VARCHAR(50) COLLATE CI_AS NOT NULL,
    TAREA   VARCHAR(50) COLLATE CI_AS NOT NULL,
    PRIMARY KEY (USUARIO, TAREA)
);

CREATE TABLE Control_Acceso (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina       VARCHAR(50)  COLLATE CI_AS,
    Usuario       VARCHAR(50)  COLLATE CI_AS,
    Formulario    VARCHAR(100) COLLATE CI_AS,
    Tarea         VARCHAR(100) COLLATE CI_AS,
    Ingreso       DATETIME,
    NombreUsuario VARCHAR(50)  COLLATE CI_AS
);
