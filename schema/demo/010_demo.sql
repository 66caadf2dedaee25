-- Demo rows: a user, settings, a business unit, a few accounts and contacts.
-- The demo user's password column stays empty until the sign-on stores its encoded form.
INSERT INTO TA_USUARIOS (Nombre, Sistema, Password, Administrador, UNegocio, email_usuario)
VALUES ('DEMO', 'VORN', '', 1, '   1', 'demo@example.com');

INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES
    ('DATOS', 'NOMBRE', 'Empresa de Demostración S.A.'),
    ('DATOS', 'CUIT', '30-12345678-9'),
    ('DATOS', 'CANTIDADDECIMALES', '2'),
    ('DATOS', 'CFONDO', '16773862'),
    ('DATOS', 'CLETRA', '0'),
    ('DATOS', 'EMAIL_DE', 'contactos@example.com');

INSERT INTO v_ta_unidadNegocio (codigo, razon_social, Cuit, PDV)
VALUES ('   1', 'Empresa de Demostración S.A.', '30-12345678-9', '0001');
INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'CAJA 1');

INSERT INTO TA_ESTADOS (Codigo, Descripcion) VALUES
    ('   B', 'Buenos Aires'), ('   C', 'Capital Federal'), ('   X', 'Córdoba'),
    ('   S', 'Santa Fe'), ('   M', 'Mendoza');

INSERT INTO MA_CUENTAS (CODIGO, Descripcion, TIPOVISTA) VALUES
    ('C0001', 'Ferretería El Tornillo', 'CL'),
    ('C0002', 'Almacén Doña Rosa', 'CL'),
    ('P0001', 'Distribuidora Norte S.R.L.', 'PR'),
    ('P0002', 'Papelera Ñandú', 'PR');

INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, Localidad, C_Postal,
                          Provincia, Telefono, Celular, email, Cargo, CuentaRel, mailPGCB)
VALUES
    (1, 'María José Núñez', 'Av. Corrientes 1234', 'Capital Federal', '1043', '   C',
     '011 4321-0000', '11 5555-0001', 'mjnunez@example.com', 'Compras', 'C0001', 1),
    (2, 'Jorge Álvarez', 'San Martín 55', 'Rosario', '2000', '   S',
     '0341 421-0000', '341 555-0002', 'jalvarez@example.com', 'Gerente', 'P0001', 0),
    (3, 'Lucía Fernández', 'Belgrano 900', 'Córdoba', '5000', '   X',
     NULL, '351 555-0003', 'lfernandez@example.com', 'Tesorería', '', 0);

INSERT INTO MA_VINCULARI_CUENTAS (IDCONTACTO, CUENTA) VALUES (1, 'C0001'), (2, 'P0001');
