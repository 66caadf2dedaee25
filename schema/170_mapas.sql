-- Addresses of accounts and their branches, and the view the map windows read: one row per
-- account and branch, with a unique row key (IdMapa) the map rows window pages on.
CREATE TABLE MA_CUENTASADIC (
    IdMapa        INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO        VARCHAR(15)  COLLATE CI_AS NOT NULL,
    SUCURSAL      VARCHAR(4)   COLLATE CI_AS NOT NULL DEFAULT '',
    Calle         VARCHAR(60)  COLLATE CI_AS,
    Numero        VARCHAR(10)  COLLATE CI_AS,
    CodPostal     VARCHAR(10)  COLLATE CI_AS,
    Localidad     VARCHAR(50)  COLLATE CI_AS,
    Provincia     VARCHAR(4)   COLLATE CI_AS,
    Pais          VARCHAR(30)  COLLATE CI_AS,
    Contacto      VARCHAR(50)  COLLATE CI_AS,
    Telefono      VARCHAR(30)  COLLATE CI_AS,
    Observaciones VARCHAR(100) COLLATE CI_AS,
    Zona          VARCHAR(12)  COLLATE CI_AS
);
CREATE UNIQUE INDEX MA_CUENTASADIC_CODIGO ON MA_CUENTASADIC (CODIGO, SUCURSAL);

CREATE VIEW VT_PARA_MAPAS AS
SELECT a.IdMapa AS IdMapa, a.CODIGO AS Codigo, a.SUCURSAL AS Sucursal,
       c.Descripcion AS RazonSocial, a.Calle AS Calle, a.Numero AS Numero,
       a.CodPostal AS CodPostal, a.Localidad AS Localidad,
       COALESCE(e.Descripcion, a.Provincia) AS Provincia, a.Pais AS Pais,
       a.Contacto AS Contacto, a.Telefono AS Telefono, a.Observaciones AS Observaciones,
       a.Zona AS Zona
FROM MA_CUENTASADIC a
JOIN MA_CUENTAS c ON c.CODIGO = a.CODIGO
LEFT JOIN TA_ESTADOS e ON e.Codigo = a.Provincia;
