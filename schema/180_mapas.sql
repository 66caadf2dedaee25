-- The addresses of accounts (their row of MA_CUENTASADIC) and of their branches, and the view
-- the map windows read: one row per account and branch, with a unique row key (IdMapa, the
-- code and the branch) the map rows window pages on.
ALTER TABLE MA_CUENTASADIC ADD Calle VARCHAR(60) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Numero VARCHAR(10) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD CodPostal VARCHAR(10) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Localidad VARCHAR(50) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Provincia VARCHAR(4) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Pais VARCHAR(30) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Contacto VARCHAR(50) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Telefono VARCHAR(30) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Observaciones VARCHAR(100) COLLATE CI_AS;
ALTER TABLE MA_CUENTASADIC ADD Zona VARCHAR(12) COLLATE CI_AS;

CREATE TABLE MA_CUENTAS_SUCURSALES (
    Codigo        VARCHAR(15)  COLLATE CI_AS NOT NULL,
    Sucursal      VARCHAR(4)   COLLATE CI_AS NOT NULL,
    Calle         VARCHAR(60)  COLLATE CI_AS,
    Numero        VARCHAR(10)  COLLATE CI_AS,
    CodPostal     VARCHAR(10)  COLLATE CI_AS,
    Localidad     VARCHAR(50)  COLLATE CI_AS,
    Provincia     VARCHAR(4)   COLLATE CI_AS,
    Pais          VARCHAR(30)  COLLATE CI_AS,
    Contacto      VARCHAR(50)  COLLATE CI_AS,
    Telefono      VARCHAR(30)  COLLATE CI_AS,
    Observaciones VARCHAR(100) COLLATE CI_AS,
    Zona          VARCHAR(12)  COLLATE CI_AS,
    PRIMARY KEY (Codigo, Sucursal)
);

CREATE VIEW VT_PARA_MAPAS AS
SELECT a.Codigo || '/' AS IdMapa, a.Codigo AS Codigo, '' AS Sucursal,
       c.Descripcion AS RazonSocial, a.Calle AS Calle, a.Numero AS Numero,
       a.CodPostal AS CodPostal, a.Localidad AS Localidad,
       COALESCE(e.Descripcion, a.Provincia) AS Provincia, a.Pais AS Pais,
       a.Contacto AS Contacto, a.Telefono AS Telefono, a.Observaciones AS Observaciones,
       a.Zona AS Zona
FROM MA_CUENTASADIC a
JOIN MA_CUENTAS c ON c.CODIGO = a.Codigo
LEFT JOIN TA_ESTADOS e ON e.Codigo = a.Provincia
UNION ALL
SELECT s.Codigo || '/' || s.Sucursal, s.Codigo, s.Sucursal, c.Descripcion, s.Calle, s.Numero,
       s.CodPostal, s.Localidad, COALESCE(e.Descripcion, s.Provincia), s.Pais, s.Contacto,
       s.Telefono, s.Observaciones, s.Zona
FROM MA_CUENTAS_SUCURSALES s
JOIN MA_CUENTAS c ON c.CODIGO = s.Codigo
LEFT JOIN TA_ESTADOS e ON e.Codigo = s.Provincia;
